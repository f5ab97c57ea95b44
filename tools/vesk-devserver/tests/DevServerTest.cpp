/*
 * Checks DevServer from the outside: a fixture writes a content folder and a router file into a
 * temporary directory, starts a server over them, and the tests compare what a client receives
 * with the bytes written. Faults are switched on the running server between requests, so the order
 * of the steps inside a test matters. One test runs the built command in a child process and
 * steers it through its printed addresses and SIGTERM. The game server tests replace the fixture's
 * server with one that has a game port, then pump engine frames until the echo arrives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/socket/WebSocket.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "foundation/Util/Md5Util.h"
#include "net/Net/VeskKcp.h"
#include "tools/vesk-devserver/DevServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebResult;
using json = nlohmann::ordered_json;
using testing::HasSubstr;
using vesk::devserver::ContentFault;
using vesk::devserver::DevServer;
using vesk::devserver::DevServerOptions;

// Repeatable bytes that show a wrong offset. i * 37 alone would repeat every 256 bytes; i / 97
// shifts it, so byte 0 is 0 while byte 256 is (9472 + 2) & 0xFF = 2.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + i / 97) & 0xFF);
    return bytes;
}

// Creates missing parent folders and replaces an existing file. The temporary stream closes at the
// end of the statement, so the bytes are in the file before the next request reads it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Md5(const std::string& bytes) { return Qy::Md5Util::CreateMd5(std::string_view(bytes)); }

// A blocking request, as a worker would send it.
std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request, int64_t from = -1) {
    // The default of -1 asks for the whole file; 9'000 asks for everything from that byte on.
    if (from >= 0) request->SetRange(from);
    request->SendBlocking(10);
    return request;
}

using Bytes = std::vector<uint8_t>;

// Calls LoopManager::Loop from the engine's Update, so pumping the harness in KcpEcho also drives
// the client's loop.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// The client's reliable-UDP transport connects to the port and sends "kcp"; the echo it gets back.
Bytes KcpEcho(int port) {
    // LoopManager, GLog and VeskKcp are used through static calls, so their state outlives this
    // function. It is cleared at the start and again at the end to keep one test's leftovers out
    // of the next.
    Qy::LoopManager::Dispose();
    Assets::Plugins::Scripts::Comlib::GLog::InitLog();
    Bytes echo;
    {
        engine::testing::Harness h;
        engine::GameObject::Create("Main")->AddComponent<Ticker>();
        bool got = false;
        Qy::VeskKcp::InitFuncs(
            [&](const Qy::VeskKcp::ByteArrayPtr& message) {
                // Length() bounds the copy, so buffer space beyond the message does not end up in
                // the echo.
                echo.assign(message->Buffer().begin(), message->Buffer().begin() + message->Length());
                got = true;
            },
            nullptr);
        Qy::VeskKcp::Connect("127.0.0.1", port, 7, 0x5EED);
        // The connection has to be up before Send. These checks are EXPECT because ASSERT returns
        // without a value, which a function returning Bytes cannot do; on a timeout the teardown
        // still runs and the caller compares against an empty echo.
        EXPECT_TRUE(h.PumpUntil([] { return Qy::VeskKcp::IsConnected(); }));
        auto message = std::make_shared<Assets::Plugins::Scripts::Comlib::Tools::ByteArray>();
        message->ResetBuffer(Bytes{'k', 'c', 'p'});
        Qy::VeskKcp::Send(0, message);
        EXPECT_TRUE(h.PumpUntil([&] { return got; }));
        Qy::VeskKcp::Close();
        // The message callback holds references to echo and got, so it is taken out before got
        // goes out of scope.
        Qy::VeskKcp::InitFuncs(nullptr, nullptr);
        Qy::LoopManager::Dispose();
    }
    Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    return echo;
}

class DevServerTest : public testing::Test {
protected:
    // The content and the router file are written before the server is built, so it finds them
    // when it starts. The three list elements cover three cases: one that sets neither address,
    // size nor sign, one with its own sign, and one without "file".
    DevServerTest() {
        WriteFile(Root() / "vesk_1_1_2.zip", archive);
        WriteFile(Root() / "sub" / "vesk_1_1_3.zip", "second");
        WriteFile(Root() / "app.apk", "package");
        WriteRouter(R"({"ret": 200, "code": 302, "agentId": 2, "UpdateList": [
            {"version": 2, "file": "vesk_1_1_2.zip"},
            {"version": 3, "file": "sub/vesk_1_1_3.zip", "sign": "", "isReviewer": "1"},
            {"version": 4, "url": "http://elsewhere/x.zip", "size": "9"}],
            "newPacketFile": "app.apk"})");
        server =
            std::make_unique<DevServer>(DevServerOptions{.root = Root().string(), .routerFile = Router().string()});
    }

    fs::path Root() const { return dir.Path() / "root"; }
    // Lies beside the content folder, not in it, so the router file is not served as content.
    fs::path Router() const { return dir.Path() / "router.json"; }
    void WriteRouter(const std::string& text) const { WriteFile(Router(), text); }

    // Declared before server and therefore destroyed after it: the folder outlives the server that
    // reads from it.
    engine::testing::TempDir dir{"vesk-devserver"};
    const std::string archive = Pattern(10'000);
    std::unique_ptr<DevServer> server;
};

TEST_F(DevServerTest, RouterFillsArchivesFromTheContentFolder) {
    // The query string is there to show that /router still matches with one.
    auto get = Fetch(WebRequest::Get(server->RouterUrl() + "?agent=2"));
    ASSERT_EQ(get->Result(), WebResult::Success) << get->Error();
    const json reply = json::parse(get->Text());
    EXPECT_EQ(reply["code"], 302);
    EXPECT_EQ(reply["agentId"], 2);
    const json& list = reply["UpdateList"];
    // ASSERT, because indexing a const json array past its end is undefined.
    ASSERT_EQ(list.size(), 3u);
    // Comparing the whole object also proves that "file" is gone. ordered_json compares members in
    // order, so the sequence version, url, url2, size, sign counts too.
    EXPECT_EQ(list[0], (json{{"version", 2},
                             {"url", server->ContentUrl("vesk_1_1_2.zip")},
                             {"url2", server->ContentUrl("vesk_1_1_2.zip")},
                             {"size", "10000"},
                             {"sign", Md5(archive)}}));
    // What the file sets stays: here an empty sign and the reviewer mark.
    EXPECT_EQ(list[1]["sign"], "");
    EXPECT_EQ(list[1]["isReviewer"], "1");
    EXPECT_EQ(list[1]["url"], server->ContentUrl("sub/vesk_1_1_3.zip"));
    // Members are filled one by one: size is still computed ("second" has 6 bytes) although the
    // element brought its own sign.
    EXPECT_EQ(list[1]["size"], "6");
    // Without "file" an element passes through unchanged; no url2 or sign is added.
    EXPECT_EQ(list[2], (json{{"version", 4}, {"url", "http://elsewhere/x.zip"}, {"size", "9"}}));
    EXPECT_EQ(reply["newPacket"], server->ContentUrl("app.apk"));
    EXPECT_EQ(reply["newPacket2"], server->ContentUrl("app.apk"));
    EXPECT_EQ(reply["size"], "7");
    EXPECT_EQ(reply["sign"], Md5("package"));
    EXPECT_FALSE(reply.contains("newPacketFile"));
}

TEST_F(DevServerTest, ABrokenRouterFileAnswers500WithTheReason) {
    // Two different failures: text that does not parse, and valid JSON naming an archive that is
    // not in the content folder.
    for (const char* text : {"{not json", R"({"UpdateList": [{"file": "missing.zip"}]})"}) {
        SCOPED_TRACE(text);
        WriteRouter(text);  // read again at each request
        auto get = Fetch(WebRequest::Get(server->RouterUrl()));
        EXPECT_EQ(get->ResponseCode(), 500);
        EXPECT_THAT(get->Text(), HasSubstr("router file"));
    }
}

TEST_F(DevServerTest, ServesHeadAndRangesOfEveryFile) {
    auto head = Fetch(WebRequest::Head(server->ContentUrl("vesk_1_1_2.zip")));
    EXPECT_EQ(head->ResponseCode(), 200);
    EXPECT_EQ(head->GetResponseHeader("Content-Length"), "10000");
    // From byte 9,000 of 10,000, the reply is a 206 with the last 1,000 bytes.
    auto ranged = Fetch(WebRequest::Get(server->ContentUrl("vesk_1_1_2.zip")), 9'000);
    EXPECT_EQ(ranged->ResponseCode(), 206);
    EXPECT_EQ(ranged->Text(), archive.substr(9'000));
    EXPECT_EQ(Fetch(WebRequest::Get(server->ContentUrl("sub/vesk_1_1_3.zip")))->Text(), "second");
    EXPECT_EQ(Fetch(WebRequest::Get(server->ContentUrl("none.zip")))->ResponseCode(), 404);

    // Written after the server was built, so Rescan is called before the file is requested.
    WriteFile(Root() / "later.zip", "added");
    server->Rescan();
    EXPECT_EQ(Fetch(WebRequest::Get(server->ContentUrl("later.zip")))->Text(), "added");
}

TEST_F(DevServerTest, FaultSwitches) {
    const std::string url = server->ContentUrl("vesk_1_1_2.zip");

    server->SetFault("vesk_1_1_2.zip", ContentFault{.wrongMd5 = true});
    auto corrupt = Fetch(WebRequest::Get(url));
    // The size still matches, so a client can notice this fault only by the digest.
    EXPECT_EQ(corrupt->Data().size(), archive.size());
    EXPECT_NE(Md5(corrupt->Text()), Md5(archive));
    EXPECT_EQ(server->RouterReply()["UpdateList"][0]["sign"], Md5(archive)) << "the router keeps the true sign";

    // Replaces the previous fault instead of adding to it: the body below equals the true archive
    // again, so wrongMd5 no longer holds.
    server->SetFault("vesk_1_1_2.zip", ContentFault{.noRange = true});
    auto whole = Fetch(WebRequest::Get(url), 9'000);
    EXPECT_EQ(whole->ResponseCode(), 200);
    EXPECT_EQ(whole->Text(), archive);

    // Dropped once: a HEAD does not use up the count, the next GET is whole again.
    server->SetFault("vesk_1_1_2.zip", ContentFault{.dropConnection = true, .times = 1});
    EXPECT_EQ(Fetch(WebRequest::Head(url))->GetResponseHeader("Content-Length"), "10000");
    auto dropped = Fetch(WebRequest::Get(url));
    EXPECT_EQ(dropped->Result(), WebResult::ConnectionError);
    // Half of the announced 10,000 bytes arrive before the connection closes.
    EXPECT_EQ(dropped->DownloadedBytes(), 5'000);
    EXPECT_EQ(Fetch(WebRequest::Get(url))->Text(), archive);

    // The 10,000 bytes fit in the first 16 KiB piece, and pauses come only before later pieces, so
    // this checks the content and not the timing.
    server->SetFault("vesk_1_1_2.zip", ContentFault{.slowSeconds = 0.001});
    EXPECT_EQ(Fetch(WebRequest::Get(url))->Text(), archive);

    // With the fault gone, the range is honoured again and only the last 1,000 bytes come back.
    server->ClearFault("vesk_1_1_2.zip");
    EXPECT_EQ(Fetch(WebRequest::Get(url), 9'000)->Text(), archive.substr(9'000));
}

TEST_F(DevServerTest, HeadCanBeAnsweredWithoutALength) {
    // Set on the HttpServer underneath, which takes the URL path with its leading slash, where
    // DevServer::SetFault takes a name relative to the content folder.
    server->Http().SetFault("/vesk_1_1_2.zip", engine::testing::HttpFault{.noLength = true});
    auto head = Fetch(WebRequest::Head(server->ContentUrl("vesk_1_1_2.zip")));
    EXPECT_EQ(head->Result(), WebResult::Success) << head->Error();
    EXPECT_EQ(head->GetResponseHeader("Content-Length"), "");
    EXPECT_EQ(Fetch(WebRequest::Get(server->ContentUrl("vesk_1_1_2.zip")))->Text(), archive);
}

// The command: started on a free port, it prints its addresses, serves, and stops cleanly on SIGTERM.
TEST_F(DevServerTest, RunsAsACommandUntilTerminated) {
    // The fixture's server is not needed here; the child process serves the same folder itself.
    server.reset();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child needs only the write end, now its stdout, so the read end is closed there.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {DEVSERVER_PATH,    "--root",      Root().string(), "--port",     "0", "--router",
                                     Router().string(), "--wrong-md5", "app.apk",       "--kcp-port", "0"};
    // posix_spawn wants a null-terminated array of char pointers. They point into args, which must
    // stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, DEVSERVER_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held the write end open, fgets would wait forever if the child died without
    // printing; closed, it returns end of file.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[512] = {};
    // Blocks until the command prints its first line, which it does only after its server is
    // built, so no sleep or retry is needed.
    ASSERT_TRUE(std::fgets(line, sizeof line, lines));
    const std::string first = line;
    ASSERT_THAT(first, HasSubstr("router  http://127.0.0.1:"));
    const std::string routerUrl =
        first.substr(first.find("http"), first.find_last_not_of("\n") - first.find("http") + 1);
    // No --game-port was given, so the kcp line comes straight after the router line.
    ASSERT_TRUE(std::fgets(line, sizeof line, lines));
    const std::string second = line;
    ASSERT_THAT(second, HasSubstr("kcp     127.0.0.1:"));
    // The port follows the last colon, and stoi stops at the newline.
    const int kcpPort = std::stoi(second.substr(second.rfind(':') + 1));

    auto get = Fetch(WebRequest::Get(routerUrl));
    ASSERT_EQ(get->Result(), WebResult::Success) << get->Error();
    const json reply = json::parse(get->Text());
    EXPECT_EQ(reply["sign"], Md5("package"));
    auto apk = Fetch(WebRequest::Get(reply["newPacket"].get<std::string>()));
    EXPECT_EQ(apk->Data().size(), 7u);
    // The body served has a changed byte while the router reply above still carries the true
    // digest.
    EXPECT_NE(Md5(apk->Text()), Md5("package"));
    EXPECT_EQ(KcpEcho(kcpPort), Bytes({'k', 'c', 'p'}));

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED tells a normal return from main apart from a death by SIGTERM.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Closed only after the child has exited: it still prints a line on SIGTERM, and writing to a
    // pipe without a reader would raise SIGPIPE.
    std::fclose(lines);
}

TEST_F(DevServerTest, KcpGameServerEchoesOverUdpAndIsOffUnlessAsked) {
    EXPECT_EQ(server->Kcp(), nullptr);
    // The new server is built before the old one is destroyed, so both exist for a moment; they
    // don't collide because the OS picks the ports.
    server = std::make_unique<DevServer>(DevServerOptions{.root = Root().string(), .kcpPort = 0});
    ASSERT_NE(server->Kcp(), nullptr);
    EXPECT_EQ(KcpEcho(server->Kcp()->Port()), Bytes({'k', 'c', 'p'}));
    EXPECT_EQ(server->Kcp()->EstablishedCount(), 1u);
}

TEST_F(DevServerTest, GameServerEchoesBinaryMessagesAndIsOffUnlessAsked) {
    EXPECT_EQ(server->Game(), nullptr);
    EXPECT_EQ(server->GameUrl(), "");
    server = std::make_unique<DevServer>(DevServerOptions{.root = Root().string(), .gamePort = 0});
    ASSERT_NE(server->Game(), nullptr);
    EXPECT_THAT(server->GameUrl(), testing::StartsWith("ws://127.0.0.1:"));
    EXPECT_THAT(server->GameUrl(), testing::EndsWith("/websocket"));

    engine::testing::Harness h;
    auto socket = std::make_shared<engine::WebSocket>(server->GameUrl());
    std::vector<std::vector<uint8_t>> heard;
    // Keeps a copy of each message, so the checks can run after the callback has returned.
    socket->OnMessage = [&heard](engine::WebSocket*, engine::MessageEventArgs& e) { heard.push_back(e.RawData); };
    const auto pump = [&h](const std::function<bool()>& done) { return h.PumpUntil(done); };
    socket->ConnectAsync();
    ASSERT_TRUE(pump([&] { return socket->ReadyState() == engine::WebSocketState::Open; }));
    const std::vector<uint8_t> heartbeat = {0, 0, 0, 1, 0xFF};
    socket->SendAsync(heartbeat, 5);
    ASSERT_TRUE(pump([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0], heartbeat);
    socket->CloseAsync();
    // Gives the close time to finish; the result is ignored, so a slow close does not fail the
    // test.
    pump([&] { return socket->ReadyState() == engine::WebSocketState::Closed; });
}

}  // namespace
