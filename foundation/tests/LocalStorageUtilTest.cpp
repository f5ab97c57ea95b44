#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Prefs.h"
#include "engine/testing/Harness.h"
#include "foundation/Util/LocalStorageUtil.h"

namespace {

using engine::LogType;

TEST(LocalStorageUtil, StoresTextAndIntegersUnderTheScriptsKeys) {
    engine::testing::Harness h;
    EXPECT_EQ(LocalStorageUtil::ReadString("never"), "");
    EXPECT_EQ(LocalStorageUtil::ReadInt("never"), 0);

    LocalStorageUtil::CreateOrUpdate("name", std::string("玩家"));
    LocalStorageUtil::CreateOrUpdate("level", -7);
    EXPECT_EQ(LocalStorageUtil::ReadString("name"), "玩家");
    EXPECT_EQ(LocalStorageUtil::ReadInt("level"), -7);

    // An update replaces the value, a different kind too; reading it as the other kind gives the default.
    LocalStorageUtil::CreateOrUpdate("level", std::string("high"));
    EXPECT_EQ(LocalStorageUtil::ReadInt("level"), 0);
    EXPECT_EQ(LocalStorageUtil::ReadString("level"), "high");

    LocalStorageUtil::Delete("name");
    LocalStorageUtil::Delete("absent");
    EXPECT_EQ(LocalStorageUtil::ReadString("name"), "");
    EXPECT_FALSE(engine::Prefs::HasKey("name"));
}

TEST(LocalStorageUtil, ValuesReachDiskWhenTheEngineSavesAtQuit) {
    engine::testing::Harness h;
    LocalStorageUtil::CreateOrUpdate("first", 1);
    LocalStorageUtil::CreateOrUpdate("key", std::string("kept"));
    h.Restart();
    EXPECT_EQ(LocalStorageUtil::ReadInt("first"), 1);
    EXPECT_EQ(LocalStorageUtil::ReadString("key"), "kept");
}

TEST(LocalStorageUtil, AFailedStoreIsLoggedWhileReadsPassTheErrorOn) {
    // No engine runs, so the preference store refuses every call.
    engine::ConsoleCapture console;
    EXPECT_NO_THROW(LocalStorageUtil::CreateOrUpdate("a", std::string("x")));
    EXPECT_NO_THROW(LocalStorageUtil::CreateOrUpdate("a", 3));
    EXPECT_EQ(console.Count(LogType::Error), 2u);
    EXPECT_TRUE(console.Contains(LogType::Error, "存储或更新数据出现异常:"));
    EXPECT_THROW(LocalStorageUtil::ReadString("a"), std::exception);
    EXPECT_THROW(LocalStorageUtil::ReadInt("a"), std::exception);
    EXPECT_THROW(LocalStorageUtil::Delete("a"), std::exception);
}

}  // namespace
