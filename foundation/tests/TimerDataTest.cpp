/*
 * Checks the timer records that carry zero to three arguments, through the AbsTimerData base they
 * share. A record gets its arguments and its action first, then DoAction fires it without the
 * caller knowing the argument types. The action travels as a std::any, so its exact stored type
 * decides whether the record accepts it.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/TimerData.h"

namespace {

using Assets::Plugins::Scripts::Comlib::AbsTimerData;
using Assets::Plugins::Scripts::Comlib::TimerData;

TEST(TimerData, StartsUnsetAndFailsToFireWithoutAnAction) {
    std::unique_ptr<AbsTimerData> timers[] = {std::make_unique<TimerData<>>(), std::make_unique<TimerData<int>>(),
                                              std::make_unique<TimerData<int, std::string>>(),
                                              std::make_unique<TimerData<int, int, int>>()};
    for (auto& timer : timers) {
        EXPECT_EQ(timer->NTimerId, 0u);
        EXPECT_EQ(timer->NInterval, 0);
        EXPECT_EQ(timer->UnNextTick, 0u);
        EXPECT_FALSE(timer->Action().has_value());
        EXPECT_THROW(timer->DoAction(), Qy::InvalidOperationException);
    }
}

TEST(TimerData, DoActionCallsWithTheStoredArguments) {
    std::string seen;
    TimerData<> none;
    none.SetAction(std::function<void()>([&] { seen += "[]"; }));
    TimerData<int> one;
    one.Arg1 = 1;
    one.SetAction(std::function<void(int)>([&](int a) { seen += std::to_string(a); }));
    TimerData<int, std::string> two;
    two.Arg1 = 2;
    two.Arg2 = "b";
    two.SetAction(std::function<void(int, std::string)>([&](int a, std::string b) { seen += std::to_string(a) + b; }));
    TimerData<int, int, int> three;
    three.Arg1 = 3;
    three.Arg2 = 4;
    three.Arg3 = 5;
    three.SetAction(
        std::function<void(int, int, int)>([&](int a, int b, int c) { seen += std::to_string(a + b + c); }));

    for (AbsTimerData* timer : std::initializer_list<AbsTimerData*>{&none, &one, &two, &three}) timer->DoAction();
    // The records append "[]", "1", "2b" and 3 + 4 + 5 = "12" in list order.
    EXPECT_EQ(seen, "[]12b12");
}

TEST(TimerData, SetterKeepsOnlyTheRecordsOwnActionType) {
    TimerData<int> timer;
    int calls = 0;
    const std::function<void(int)> own = [&](int) { ++calls; };
    timer.SetAction(own);
    const std::any stored = timer.Action();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so this
    // checks the exact type held.
    EXPECT_NE(std::any_cast<std::function<void(int)>>(&stored), nullptr);
    timer.DoAction();
    EXPECT_EQ(calls, 1);

    // Another signature, a bare lambda, or nothing: no action is left set.
    for (const std::any& other : {std::any(std::function<void(long)>([](long) {})), std::any([](int) {}), std::any(),
                                  std::any(std::function<void(int)>())}) {
        // Setting a working action first matters: without it, each later round would pass on the
        // empty state left by the round before.
        timer.SetAction(own);
        // std::any matches exact types only: a lambda is held as its closure type, not as
        // std::function. The last case has the right type but wraps no callable.
        timer.SetAction(other);
        EXPECT_FALSE(timer.Action().has_value());
        EXPECT_THROW(timer.DoAction(), Qy::InvalidOperationException);
    }
    // The count is still 1, so no failed DoAction fell back to the earlier action.
    EXPECT_EQ(calls, 1);
}

}  // namespace
