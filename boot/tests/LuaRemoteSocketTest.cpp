#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/LuaBind/Join/LuaClientMod.h"
#include "boot/LuaBind/Join/LuaEngineFileUtils.h"
#include "boot/tests/LuaHostTestSupport.h"
#include "foundation/Comlib/Exceptions.h"

namespace {

using lua_host_test::HostWorld;
using lua_host_test::Int32Le;
using lua_host_test::Package;
using lua_host_test::ScriptBlock;
using lua_host_test::ScriptServer;
using lua_host_test::Trace;
using Script::LuaBind::Join::LuaEngine;
using Script::LuaBind::Join::LuaEngineFileUtils;
using Script::LuaBind::Join::LuaHostHooks;
using Script::LuaBind::Join::LuaRemoteSocket;

class LuaRemote : public testing::Test {
protected:
    // Connects to the server and steps until the socket has a package or has given up.
    std::unique_ptr<LuaRemoteSocket> Receive(const ScriptServer& server) {
        LuaRemoteSocket::port = server.Port();
        auto socket = std::make_unique<LuaRemoteSocket>("127.0.0.1");
        socket->Connect();
        EXPECT_TRUE(world.RunUntil([&] { return socket->IsSettled(); }));
        return socket;
    }
    bool ConsoleHas(engine::LogType type, const std::string& text) {
        return world.harness.Console().Contains(type, text);
    }

    HostWorld world;
};

TEST_F(LuaRemote, APackageOverLoopbackGivesItsScripts) {
    const std::string block = ScriptBlock({{"Main", "return 'main'"}, {"Modules/Bag/BagView", "return 'bag'"}});
    const std::string package = Package(block);
    ScriptServer server(package, false);
    auto socket = Receive(server);
    ASSERT_TRUE(socket->HasPackage());
    EXPECT_TRUE(ConsoleHas(engine::LogType::Log, "接收到包体大小:" + std::to_string(package.size())));
    EXPECT_EQ(socket->ReadRemoteLuaFile("Main"), "return 'main'");
    EXPECT_EQ(socket->ReadRemoteLuaFile("Main"), "return 'main'") << "the same bytes on every read";
    EXPECT_EQ(socket->ReadRemoteLuaFile("Modules/Bag/BagView"), "return 'bag'");
    EXPECT_EQ(socket->ReadRemoteLuaFile("Common/Util"), std::nullopt) << "a missing script waits for nothing";
}

TEST_F(LuaRemote, EachPackageReplacesTheScriptsOfTheOneBefore) {
    const std::string first = Package(ScriptBlock({{"Main", "return 'old'"}, {"Gone", "return 0"}}));
    const std::string second = Package(ScriptBlock({{"Main", "return 'new'"}, {"Other", "return 2"}}));
    LuaRemoteSocket socket("127.0.0.1");
    ASSERT_TRUE(socket.LoadPackage(reinterpret_cast<const uint8_t*>(first.data()), static_cast<int32_t>(first.size())));
    EXPECT_EQ(socket.ReadLua("Main"), "return 'old'");
    EXPECT_EQ(socket.ReadLua("Gone"), "return 0");
    ASSERT_TRUE(
        socket.LoadPackage(reinterpret_cast<const uint8_t*>(second.data()), static_cast<int32_t>(second.size())));
    EXPECT_EQ(socket.ReadLua("Main"), "return 'new'") << "a script read before is not served from the old package";
    EXPECT_EQ(socket.ReadLua("Other"), "return 2");
    EXPECT_THROW(socket.ReadLua("Gone"), Qy::ArgumentException);
}

TEST_F(LuaRemote, ABlockOfFiveBytesHoldsNoScripts) {
    ScriptServer server(Package(Int32Le(5) + std::string(1, '\0')));
    auto socket = Receive(server);
    EXPECT_TRUE(socket->HasPackage());
    EXPECT_EQ(socket->ReadRemoteLuaFile("Main"), std::nullopt);
}

TEST_F(LuaRemote, TheLargestRecordFits) {
    const std::string name(255, 'n');
    const std::string content(16'777'215, 'c');
    ScriptServer server(Package(ScriptBlock({{name, content}})));
    auto socket = Receive(server);
    ASSERT_TRUE(socket->HasPackage());
    EXPECT_EQ(socket->ReadRemoteLuaFile(name), content);
}

TEST_F(LuaRemote, AMalformedPackageLoadsNothing) {
    std::string pastTheBlock = ScriptBlock({{"Main", "return 1"}});
    pastTheBlock += std::string{5, 0, 0, 0x10} + "Other" + "short";  // claims 1 MiB of content
    pastTheBlock.replace(0, 4, Int32Le(static_cast<int32_t>(pastTheBlock.size())));
    std::string lengthPastThePackage = ScriptBlock({{"Main", "return 1"}});
    lengthPastThePackage.replace(0, 4, Int32Le(static_cast<int32_t>(lengthPastThePackage.size() + 10)));
    std::string headerCutShort = ScriptBlock({{"Main", "return 1"}}) + std::string{4, 0};
    headerCutShort.replace(0, 4, Int32Le(static_cast<int32_t>(headerCutShort.size())));
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;  // the error line on the engine console
    };
    const Case cases[] = {
        {"a size below the header", Int32Le(3), "package size 3 is outside"},
        {"a negative size", Int32Le(-8), "package size -8 is outside"},
        {"a size above 32 MiB", Int32Le(33'554'433), "package size 33554433 is outside"},
        {"a stream that is not zlib", Int32Le(10) + "abcdef", "needSize:10receiveLen:10\nDeCompressByte"},
        {"a package cut short", Int32Le(100) + "abcdef", "the server closed the connection"},
        {"a record running past the block", Package(pastTheBlock), "a record runs past the block"},
        {"a block length past the package", Package(lengthPastThePackage), "runs past the package"},
        {"a record header cut short", Package(headerCutShort), "a record header runs past the block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.harness.Console().Clear();
        ScriptServer server(c.bytes);
        auto socket = Receive(server);
        EXPECT_FALSE(socket->HasPackage());
        EXPECT_TRUE(ConsoleHas(engine::LogType::Error, c.line));
        EXPECT_THROW(socket->ReadRemoteLuaFile("Main"), Qy::IOException) << "nothing of the package is loaded";
        EXPECT_EQ(socket->ReadRemoteLuaFile("Main"), std::nullopt) << "later reads give none at once";
    }
}

TEST_F(LuaRemote, AnUnreachableServerFails) {
    int32_t freePort = 0;
    {
        ScriptServer probe("");
        freePort = probe.Port();
    }  // closed again: nothing listens there
    LuaRemoteSocket::port = freePort;
    LuaRemoteSocket socket("127.0.0.1");
    socket.Connect();
    EXPECT_TRUE(world.RunUntil([&] { return socket.IsSettled(); }));
    EXPECT_THROW(socket.ReadRemoteLuaFile("Main"), Qy::IOException);
}

// The reader in a debug build with "LuaRemoteIP" set.
class LuaRemoteReader : public LuaRemote {
protected:
    void SetUp() override {
        Qy::SystemConfig::IsDebug = true;
        Qy::SystemConfig::SaveExtCfg("LuaRemoteIP", "127.0.0.1");
        LuaHostHooks::Slots().setLoadingBottomTips = [this](const std::string& text) { tips.push_back(text); };
    }
    std::vector<std::string> tips;
};

TEST_F(LuaRemoteReader, AFailedServerClearsTheAddressForTheNextStart) {
    ScriptServer server(Int32Le(3));
    LuaRemoteSocket::port = server.Port();
    LuaEngineFileUtils reader;
    ASSERT_TRUE(reader.IsReadRemote());
    reader.PrepareSource();
    EXPECT_TRUE(world.RunUntil([&] { return !reader.IsWaitingForSource(); }));
    EXPECT_EQ(reader.ReadFile("Main"), std::nullopt);
    EXPECT_EQ(tips.back(), "加载远程Lua代码出现错误#请重启游戏：ip=127.0.0.1");
    EXPECT_EQ(Qy::SystemConfig::LuaRemoteIP(), "");
    std::ifstream saved(Qy::SystemConfig::ExtSyscfgPath);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"LuaRemoteIP\":\"\""), std::string::npos) << text;
    EXPECT_EQ(reader.ReadFile("Main"), std::nullopt) << "the reader keeps its source";
    LuaEngineFileUtils next;
    EXPECT_FALSE(next.IsReadRemote()) << "the next runtime reads the ordinary sources";
}

TEST_F(LuaRemoteReader, TheScriptsRunOnceThePackageHasArrived) {
    const std::string main = "Main = {} function Main.main() LuaHostTest.Trace.Add(require('Common.Util')) end";
    ScriptServer server(Package(ScriptBlock({{"Main", main}, {"Common/Util", "return 'util'"}})), false);
    LuaRemoteSocket::port = server.Port();
    LuaEngine::Instance().InitEngine(world.entry->GetTransform());
    LuaEngine::Instance().CallLuaMain();
    EXPECT_TRUE(Trace::lines.empty()) << "the frame goes on while the package is on its way";
    EXPECT_EQ(tips.front(), "加载远程Lua代码中 ip=127.0.0.1");
    EXPECT_TRUE(world.RunUntil([] { return !Trace::lines.empty(); }));
    EXPECT_THAT(Trace::lines, testing::ElementsAre("util"));
}

}  // namespace
