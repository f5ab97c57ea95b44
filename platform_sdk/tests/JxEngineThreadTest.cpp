/*
 * Checks the executer that takes actions from any thread and runs them on the main thread in a
 * chosen phase of the frame. A test queues actions that write their names into ran, steps the
 * harness by a frame and compares the order. One executer serves the whole process, so the fixture
 * creates it and steps once before the test body.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/Exceptions.h"
#include "platform_sdk/JxSdk/Tool/JxEngineThread.h"

namespace {

using Jx::SDK::Interface::JxEngineThread;

struct ActionQueues : ::testing::Test {
    engine::testing::Harness h;
    std::vector<std::string> ran;

    void SetUp() override {
        JxEngineThread::initEngineThread(false);
        h.Step();  // the executer starts, and takes frame hooks from the next frame
    }
    JxEngineThread::Action Note(std::string name) {
        // The name is copied into the action, which runs in a later step when the parameter is
        // gone.
        return [this, name] { ran.push_back(name); };
    }
};

TEST_F(ActionQueues, OneExecuterForTheProcess) {
    JxEngineThread* first = JxEngineThread::Instance();
    ASSERT_NE(first, nullptr);
    // A second call, even with the other flag, keeps the existing executer.
    JxEngineThread::initEngineThread(true);
    EXPECT_EQ(JxEngineThread::Instance(), first);
    EXPECT_EQ(first->GetGameObject()->Name(), "MainThreadExecuter");
    EXPECT_TRUE(first->GetGameObject()->KeepAcrossScenes());
}

TEST_F(ActionQueues, ActionsRunInQueueOrderAndAFailingOneDoesNotDropTheRest) {
    JxEngineThread::executeInUpdate(Note("a"));
    JxEngineThread::executeInUpdate([] { throw std::runtime_error("broken action"); });
    JxEngineThread::executeInUpdate(Note("b"));
    JxEngineThread::executeInUpdate([this] {
        ran.push_back("c");
        // An action queued while the queue is running waits for the next frame, so an action that
        // queues itself again cannot hold a frame forever.
        JxEngineThread::executeInUpdate(Note("next frame"));
    });
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "broken action"));
    h.Step();
    EXPECT_EQ(ran.back(), "next frame");
    h.Step();
    // One more step adds nothing: an action runs once, including the one that threw.
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(ActionQueues, EachPhaseRunsItsOwnQueue) {
    // Queued in the reverse of the expected order, so the result can come only from the phases.
    // The step of 0.05 seconds lets the fixed phase run too.
    JxEngineThread::executeInLateUpdate(Note("late"));
    JxEngineThread::executeInUpdate(Note("update"));
    JxEngineThread::executeInFixedUpdate(Note("fixed"));
    h.Step(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST_F(ActionQueues, OtherThreadsQueueAndTheMainThreadRuns) {
    // A default id matches no running thread, so the last check fails if the action did not run.
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) JxEngineThread::executeInUpdate(Note(std::to_string(i)));
        JxEngineThread::executeInUpdate([&] { ranOn = std::this_thread::get_id(); });
    });
    // Joining before the step means that all actions are queued, and that ran is touched by the
    // main thread alone.
    worker.join();
    h.Step();
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_EQ(ran[99], "99");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ActionQueues, ANullActionIsRefused) {
    EXPECT_THROW(JxEngineThread::executeInUpdate(nullptr), Qy::ArgumentNullException);
    EXPECT_THROW(JxEngineThread::executeInFixedUpdate({}), Qy::ArgumentNullException);
}

// The routine holds a reference, so the list must outlive it.
engine::Routine TwoSteps(std::vector<std::string>& ran) {
    ran.push_back("routine 1");
    co_await engine::NextFrame{};
    ran.push_back("routine 2");
}

TEST_F(ActionQueues, RoutinesStartOnTheExecuterAndNothingRunsWithoutOne) {
    JxEngineThread::executeRoutine(TwoSteps(ran));
    EXPECT_TRUE(ran.empty());
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"routine 1"}));
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"routine 1", "routine 2"}));

    JxEngineThread::Instance()->SetEnabled(false);
    // A disabled executer is no longer handed out, and a routine passed in meanwhile is dropped
    // without an error.
    EXPECT_EQ(JxEngineThread::Instance(), nullptr);
    ran.clear();
    JxEngineThread::executeRoutine(TwoSteps(ran));
    h.Step();
    EXPECT_TRUE(ran.empty());
}

}  // namespace
