/*
 * Checks the limit, the serving order and the empty case of ObjectPool with plain values, shared
 * pointers and move-only pointers. Released elements come back last in, first out, and a full pool
 * drops further releases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/Util/ObjectPool.h"

namespace {

struct Record {
    std::string url = "unset";
    int32_t tries = 0;
};

TEST(ObjectPool, KeepsAtMostMaxCountAndServesLastKeptFirst) {
    Qy::ObjectPool<std::string> pool(2);
    pool.Release("a");
    pool.Release("b");
    pool.Release("c");
    EXPECT_EQ(pool.Count(), 2);

    EXPECT_EQ(pool.Get(), "b");
    EXPECT_EQ(pool.Get(), "a");
    EXPECT_EQ(pool.Count(), 0);
    // An empty pool still answers, here with a default string, so the result alone does not tell
    // whether something was stored.
    EXPECT_EQ(pool.Get(), "");
}

TEST(ObjectPool, MaxCountChangesOnlyLaterReleases) {
    Qy::ObjectPool<int32_t> pool(0);
    pool.Release(1);
    EXPECT_EQ(pool.Count(), 0);

    pool.SetMaxCount(3);
    EXPECT_EQ(pool.MaxCount(), 3);
    pool.Release(1);
    pool.Release(2);
    pool.Release(3);

    // Lowering the limit does not trim the three stored values. Get removes 3, then 4 is dropped
    // because two values already meet the limit of 1, which leaves 2 on top.
    pool.SetMaxCount(1);
    EXPECT_EQ(pool.Count(), 3);
    pool.Get();
    pool.Release(4);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Get(), 2);
}

TEST(ObjectPool, EmptyPoolMakesALiveRecord) {
    Qy::ObjectPool<std::shared_ptr<Record>> shared(4);
    std::shared_ptr<Record> a = shared.Get();
    std::shared_ptr<Record> b = shared.Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->url, "unset");

    Qy::ObjectPool<std::unique_ptr<Record>> unique(4);
    std::unique_ptr<Record> c = unique.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tries, 0);
}

TEST(ObjectPool, ReleasedRecordComesBackUnresetAndDuplicatesAreKept) {
    Qy::ObjectPool<std::shared_ptr<Record>> pool(4);
    auto record = pool.Get();
    record->url = "ui/main.ab";
    record->tries = 3;

    pool.Release(record);
    // The pool does not look for duplicates, so two later callers can receive the same object.
    pool.Release(record);
    EXPECT_EQ(pool.Count(), 2);

    auto first = pool.Get();
    EXPECT_EQ(first, record);
    EXPECT_EQ(first->url, "ui/main.ab");
    EXPECT_EQ(first->tries, 3);
    EXPECT_EQ(pool.Get(), record);
}

TEST(ObjectPool, MoveOnlyElementsRoundTrip) {
    Qy::ObjectPool<std::unique_ptr<Record>> pool(1);
    auto record = std::make_unique<Record>();
    Record* raw = record.get();
    pool.Release(std::move(record));
    // With the single place taken, this record is dropped and the first pointer must come back.
    pool.Release(std::make_unique<Record>());
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Get().get(), raw);
}

}  // namespace
