#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/Util/Single.h"

namespace {

// Each test uses its own singleton types: the instance is process-wide and must not leak between tests.

// Counts constructions, OnDestroy calls and destructions, and gives each instance a serial number so that a new
// instance is told apart from an old one even when it lands at the same address.
template <typename Tag>
struct Tally {
    static inline int32_t made = 0;
    static inline int32_t destroyCalls = 0;
    static inline int32_t deleted = 0;
};

struct WithHookTag {};
class WithHook : public Qy::Single<WithHook> {
public:
    using Counts = Tally<WithHookTag>;
    WithHook() : serial(++Counts::made) {}
    ~WithHook() { ++Counts::deleted; }
    void OnDestroy() {
        ++Counts::destroyCalls;
        serialSeenInHook = Instance().serial;
    }
    int32_t serial;
    static inline int32_t serialSeenInHook = 0;
};

struct WithoutHookTag {};
class WithoutHook : public Qy::Single<WithoutHook> {
public:
    using Counts = Tally<WithoutHookTag>;
    WithoutHook() : serial(++Counts::made) {}
    ~WithoutHook() { ++Counts::deleted; }
    int32_t serial;
};

// A private OnDestroy, or one that needs an argument, is not the hook.
struct PrivateHookTag {};
class PrivateHook : public Qy::Single<PrivateHook> {
    friend class Qy::Single<PrivateHook>;

public:
    using Counts = Tally<PrivateHookTag>;
    ~PrivateHook() { ++Counts::deleted; }

private:
    PrivateHook() { ++Counts::made; }
    void OnDestroy() { ++Counts::destroyCalls; }
};

struct ArgumentHookTag {};
class ArgumentHook : public Qy::Single<ArgumentHook> {
public:
    using Counts = Tally<ArgumentHookTag>;
    void OnDestroy(int32_t) { ++Counts::destroyCalls; }
};

// Not derived from Single: any default-constructible type can be held.
struct Plain {
    int32_t value = 7;
};

TEST(Single, InstanceIsMadeOnceAndShared) {
    const int32_t madeBefore = WithoutHook::Counts::made;
    WithoutHook& first = WithoutHook::Instance();
    WithoutHook& second = Qy::Single<WithoutHook>::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(WithoutHook::Counts::made, madeBefore + 1);

    const int32_t deletedBefore = WithoutHook::Counts::deleted;
    const int32_t firstSerial = first.serial;
    WithoutHook::DestroyInstance();
    EXPECT_EQ(WithoutHook::Counts::deleted, deletedBefore + 1);
    EXPECT_NE(WithoutHook::Instance().serial, firstSerial);
    WithoutHook::DestroyInstance();
}

TEST(Single, DestroyInstanceCallsOnDestroyOnceThenForgets) {
    const int32_t firstSerial = WithHook::Instance().serial;
    const int32_t made = WithHook::Counts::made;
    const int32_t calls = WithHook::Counts::destroyCalls;
    const int32_t deleted = WithHook::Counts::deleted;

    WithHook::DestroyInstance();
    EXPECT_EQ(WithHook::Counts::destroyCalls, calls + 1);
    EXPECT_EQ(WithHook::Counts::deleted, deleted + 1);
    // The hook still saw its own instance, not a fresh one made behind its back.
    EXPECT_EQ(WithHook::serialSeenInHook, firstSerial);
    EXPECT_EQ(WithHook::Counts::made, made);

    WithHook::DestroyInstance();
    EXPECT_EQ(WithHook::Counts::destroyCalls, calls + 1);
    EXPECT_EQ(WithHook::Counts::deleted, deleted + 1);

    EXPECT_NE(WithHook::Instance().serial, firstSerial);
    EXPECT_EQ(WithHook::Counts::made, made + 1);
    WithHook::DestroyInstance();
    EXPECT_EQ(WithHook::Counts::destroyCalls, calls + 2);
}

TEST(Single, DestroyInstanceWithoutInstanceMakesNothing) {
    WithHook::DestroyInstance();
    const int32_t made = WithHook::Counts::made;
    const int32_t calls = WithHook::Counts::destroyCalls;
    WithHook::DestroyInstance();
    EXPECT_EQ(WithHook::Counts::made, made);
    EXPECT_EQ(WithHook::Counts::destroyCalls, calls);
}

TEST(Single, OnlyPublicParameterlessOnDestroyIsCalled) {
    const int32_t made = PrivateHook::Counts::made;
    const int32_t deleted = PrivateHook::Counts::deleted;
    PrivateHook::Instance();
    EXPECT_EQ(PrivateHook::Counts::made, made + 1);
    PrivateHook::DestroyInstance();
    EXPECT_EQ(PrivateHook::Counts::destroyCalls, 0);
    EXPECT_EQ(PrivateHook::Counts::deleted, deleted + 1);

    ArgumentHook::Instance();
    ArgumentHook::DestroyInstance();
    EXPECT_EQ(ArgumentHook::Counts::destroyCalls, 0);
}

TEST(Single, HoldsATypeThatDoesNotDeriveFromIt) {
    Qy::Single<Plain>::Instance().value = 9;
    EXPECT_EQ(Qy::Single<Plain>::Instance().value, 9);
    Qy::Single<Plain>::DestroyInstance();
    EXPECT_EQ(Qy::Single<Plain>::Instance().value, 7);
    Qy::Single<Plain>::DestroyInstance();
}

}  // namespace
