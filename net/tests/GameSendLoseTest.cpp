#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Comlib/LoseReportHook.h"
#include "net/SendLose/CheckPoint.h"
#include "net/SendLose/GameSendLose.h"

namespace {

TEST(GameSendLose, FoundationReportsReachObserversOnceInstalled) {
    std::vector<std::string> seen;
    const int id = Qy::GameSendLose::AddObserver(
        [&](const std::string& step, const nlohmann::ordered_json* record, const std::string& type) {
            seen.push_back(step + "/" + type + (record ? "/record" : ""));
        });
    Qy::LoseReportHook::Install(nullptr);
    Qy::LoseReportHook::Send(Qy::CheckPoint::JSON_EXCEPTION, nullptr, "loseCode");
    EXPECT_TRUE(seen.empty());
    Qy::GameSendLose::Install();
    Qy::LoseReportHook::Send(Qy::CheckPoint::JSON_EXCEPTION, nullptr, "loseCode");
    Qy::GameSendLose::RemoveObserver(id);
    Qy::GameSendLose::SendLose("10101", nullptr, "loseCode");
    EXPECT_EQ(seen, std::vector<std::string>{"3102/loseCode"});
    Qy::LoseReportHook::Install(nullptr);
}

}  // namespace
