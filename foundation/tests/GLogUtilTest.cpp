#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLogUtil.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using Assets::Script::Com::Utils::GLogUtil;

// A release build: file mask 94, no in-game console entry.
class GLogUtilTest : public testing::Test {
protected:
    void SetUp() override {
        engine::testing::HarnessOptions options;
        options.facts.platform = engine::RuntimePlatform::LinuxPlayer;
        _h = std::make_unique<engine::testing::Harness>(options);
        GLog::InitLog();
    }
    void TearDown() override {
        GLog::ReleaseLog();
        _h.reset();
        GLog::InitLog();
    }

    // The mask is exactly `bits` (never All): every listed bit passes, and no other single bit does.
    static void ExpectMask(LogShowType output, int32_t bits) {
        EXPECT_TRUE(GLog::HasLogLevel(output, static_cast<LogLevel>(bits)));
        for (int32_t bit = 1; bit <= 64; bit <<= 1) {
            EXPECT_EQ(GLog::HasLogLevel(output, static_cast<LogLevel>(bit)), (bits & bit) != 0) << "bit " << bit;
        }
    }

    std::unique_ptr<engine::testing::Harness> _h;
};

TEST_F(GLogUtilTest, SetLogLevelByLuaSetsTheFirstAndAddsTheRest) {
    GLogUtil::SetLogLevelByLua(LogShowType::WriteFile, {LogLevel::Error, LogLevel::Warning});
    ExpectMask(LogShowType::WriteFile, 12);
    // An empty list leaves the mask as it was.
    GLogUtil::SetLogLevelByLua(LogShowType::WriteFile, {});
    ExpectMask(LogShowType::WriteFile, 12);
    // A one-element list replaces the mask; a missing entry is created.
    GLogUtil::SetLogLevelByLua(LogShowType::WriteFile, {LogLevel::Info});
    ExpectMask(LogShowType::WriteFile, 2);
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::None));
    GLogUtil::SetLogLevelByLua(LogShowType::GameConsole, {LogLevel::Lua, LogLevel::LuaError});
    ExpectMask(LogShowType::GameConsole, 96);
}

TEST_F(GLogUtilTest, HasLogLevelByLuaPassesWhenAnyListedLevelPasses) {
    GLogUtil::SetLogLevelByLua(LogShowType::WriteFile, {LogLevel::Error, LogLevel::Warning});
    struct Case {
        std::vector<LogLevel> levels;
        bool passes;
    };
    const std::vector<Case> cases = {
        {{LogLevel::Info, LogLevel::Error}, true},
        {{LogLevel::Warning}, true},
        {{LogLevel::Info}, false},
        {{LogLevel::Info, LogLevel::Lua}, false},
        {{LogLevel::Info | LogLevel::Error}, false},
        {{}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(GLogUtil::HasLogLevelByLua(LogShowType::WriteFile, cases[i].levels), cases[i].passes) << i;
    }
    // An output without an entry passes nothing.
    EXPECT_FALSE(GLogUtil::HasLogLevelByLua(LogShowType::GameConsole, {LogLevel::None, LogLevel::All}));
    ExpectMask(LogShowType::WriteFile, 12);
}

}  // namespace
