/*
 * Runs the patch download queue against a local HTTP server that can be told to misbehave, and
 * checks the files, the callbacks and the requests sent. A test publishes an archive, queues a
 * DownTask for it and starts the chain. The harness then steps frames, on which Ticker drives
 * LoopManager and the download routines advance. Task callbacks and chain callbacks both write
 * into one Report, while the server's log shows where each transfer began. PackDownload and
 * LoopManager are static, so the fixture clears them before and after a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/ApkUpdate/DownTask.h"
#include "resources/ApkUpdate/PackDownload.h"
#include "tools/vesk-devserver/DevServer.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::HttpFault;
using engine::testing::HttpRequestRecord;
using Qy::DownTask;
using Qy::PackDownload;
using testing::ElementsAre;
using vesk::devserver::ContentFault;
using vesk::devserver::DevServer;

// The entry object's part: it ticks the scheduler each frame and hosts the routines.
struct Ticker : engine::Component {
    // Callbacks posted to LoopManager wait for this call, so without the component in the scene
    // they would not arrive while the harness steps.
    void Update() override { Qy::LoopManager::Loop(); }
};

std::string Pattern(size_t size, int seed = 1) {
    std::string bytes(size, '\0');
    // The i / 251 term breaks the 256-byte period the first term would have: with seed 1, byte 0
    // is 17 and byte 256 is 18. A block written at the wrong offset therefore changes the content.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 251) & 0xFF);
    return bytes;
}

std::string Md5(const std::string& bytes) { return Qy::Md5Util::CreateMd5(std::string_view(bytes)); }

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // An existing file is replaced, not appended to. The temporary stream closes at the end of the
    // statement, so the bytes are written out before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the queue told the caller, in the order it arrived on the main thread.
struct Report {
    std::vector<std::string> completed, failed;  // local paths
    std::vector<std::pair<float, std::string>> progress;
    int succeeded = 0, chainFailed = 0;
};

class PackDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Configure(false);
        PackDownload::Clear();
        // Far above the size of the archives used here, so a transfer is not restarted for its
        // length unless a test lowers the limit.
        PackDownload::loadedBytes = 1'000'000'000;
        host = engine::GameObject::Create("Main")->AddComponent<Ticker>();
        Plugins::Scripts::Util::RoutineUtil::Init(host);
        fs::create_directories(Content());
        fs::create_directories(Down());
    }

    void TearDown() override {
        // Queued tasks hold callbacks that point at this fixture, and the queue outlives it, so it
        // has to be emptied here.
        PackDownload::Clear();
        PackDownload::loadedBytes = 1'000'000'000;
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    static void Configure(bool allowUnsigned) {
        // The settings are given as strings, the switch included. When unsigned patches are not
        // allowed, the key is left out altogether.
        nlohmann::json cfg = {{"AppVersion", "1"}, {"ResVersion", "1"}, {"PatchVersion", "0"}, {"ChatMuteTime", "0"}};
        if (allowUnsigned) cfg["AllowUnsignedPatches"] = "true";
        Qy::SystemConfig::Init(cfg.dump());
    }

    fs::path Content() const { return dir.Path() / "content"; }
    fs::path Down() const { return dir.Path() / "down"; }

    // Puts the archive on the server and returns its bytes.
    std::string Publish(const std::string& name, const std::string& bytes) {
        WriteFile(Content() / name, bytes);
        // The rescan has to follow the write, so that it takes in the new file.
        server.Rescan();
        return bytes;
    }

    std::shared_ptr<DownTask> Task(const std::string& name, const std::string& md5) {
        // The local file bears the same name as the published one, so a test can plant a partial
        // download under Down() before the task runs. The md5 is passed through as given, which
        // lets tests hand in malformed ones.
        auto task = std::make_shared<DownTask>(server.ContentUrl(name), (Down() / name).string(), md5);
        task->progress = [this](float rate, const std::string& text) { report.progress.emplace_back(rate, text); };
        task->complete = [this](DownTask& t) { report.completed.push_back(t.localPath); };
        task->fail = [this](DownTask& t) { report.failed.push_back(t.localPath); };
        return task;
    }

    bool Start() {
        // These two report the end of the whole chain, apart from the callbacks of the single
        // tasks. The result is false when the queue refuses to start.
        return PackDownload::StartDownload([this] { ++report.succeeded; }, [this] { ++report.chainFailed; });
    }

    // Runs the chain until it reported its end.
    void RunChain() {
        ASSERT_TRUE(Start());
        RunToEnd();
    }
    void RunToEnd() {
        // Either ending stops the wait. The counters are not reset here, so a test that runs a
        // second chain has to clear the report first, or this returns at once.
        ASSERT_TRUE(h.RunUntil([this] { return report.succeeded + report.chainFailed > 0; }));
    }

    std::vector<HttpRequestRecord> Requests(const std::string& method) const {
        std::vector<HttpRequestRecord> out;
        for (HttpRequestRecord& r : const_cast<DevServer&>(server).Http().Log()) {
            if (r.method == method) out.push_back(std::move(r));
        }
        return out;
    }
    std::vector<std::string> Ranges() const {
        std::vector<std::string> out;
        // One entry per GET in the order logged, so the list shows from which byte each transfer
        // asked to start.
        for (const HttpRequestRecord& r : Requests("GET")) out.push_back(r.Header("Range"));
        return out;
    }

    engine::testing::Harness h;
    // Declared before the server, whose root is built from this path. Members are destroyed in
    // reverse order, so the server goes before the folder it serves.
    engine::testing::TempDir dir{"vesk-down"};
    DevServer server{{.root = (dir.Path() / "content").string()}};
    Ticker* host = nullptr;
    Report report;
};

TEST_F(PackDownloadTest, ResumesAPartialFileWithARangeAndChecksIt) {
    const std::string bytes = Publish("vesk_1_1_1.zip", Pattern(100));
    // The first 40 of 100 bytes are already there, so the request asks for the rest from offset 40
    // and the digest is checked over the joined file.
    WriteFile(Down() / "vesk_1_1_1.zip", bytes.substr(0, 40));
    auto task = Task("vesk_1_1_1.zip", Md5(bytes));
    PackDownload::AddTask(task);
    RunChain();

    EXPECT_EQ(ReadFile(Down() / "vesk_1_1_1.zip"), bytes);
    EXPECT_THAT(report.completed, ElementsAre(task->localPath));
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(report.succeeded, 1);
    EXPECT_EQ(Requests("HEAD").size(), 1u);
    EXPECT_THAT(Ranges(), ElementsAre("bytes=40-"));
    EXPECT_EQ(task->TotalSize(), 100);
    ASSERT_FALSE(report.progress.empty());
    // Sizes are rounded up to whole units, so 100 bytes show as 1KB.
    EXPECT_EQ(report.progress.back(), (std::pair<float, std::string>{1.0f, "1KB/1KB"}));
    EXPECT_EQ(PackDownload::Count(), 0);
}

TEST_F(PackDownloadTest, AFileAlreadyWholeIsOnlyChecked) {
    const std::string bytes = Publish("a.zip", Pattern(3000));
    // The local length already equals the published one, so no GET is sent and the digest check
    // decides the outcome.
    WriteFile(Down() / "a.zip", bytes);
    PackDownload::AddTask(Task("a.zip", Md5(bytes)));
    RunChain();
    EXPECT_EQ(report.completed.size(), 1u);
    EXPECT_TRUE(Requests("GET").empty());
    EXPECT_EQ(ReadFile(Down() / "a.zip"), bytes);
}

TEST_F(PackDownloadTest, AWrongDigestUsesThreeTriesThenFailsAndTheTaskStaysAtTheHead) {
    const std::string bytes = Publish("bad.zip", Pattern(5000));
    server.SetFault("bad.zip", ContentFault{.wrongMd5 = true});
    // The task carries the digest of the published bytes, so it is the server's fault setting that
    // makes each check fail.
    auto task = Task("bad.zip", Md5(bytes));
    PackDownload::AddTask(task);
    RunChain();

    EXPECT_THAT(report.failed, ElementsAre(task->localPath));
    EXPECT_EQ(report.chainFailed, 1);
    EXPECT_TRUE(report.completed.empty());
    EXPECT_EQ(report.succeeded, 0);
    // The counter runs down from three, and each failed try costs one and sends its own HEAD.
    EXPECT_EQ(task->tryTime, 0);
    EXPECT_EQ(Requests("HEAD").size(), 3u);
    // Each failed check deletes the file, so every try fetches it whole.
    EXPECT_THAT(Ranges(), ElementsAre("bytes=0-", "bytes=0-", "bytes=0-"));
    EXPECT_FALSE(fs::exists(task->localPath));
    EXPECT_EQ(PackDownload::Count(), 1);
    // The failed task is still queued and a new start is refused. Clear() has to come first, as
    // the test for malformed signs does between its rounds.
    EXPECT_FALSE(Start());
}

TEST_F(PackDownloadTest, ARangeAnsweredWholeRestartsTheFileFromZero) {
    const std::string bytes = Publish("whole.zip", Pattern(20'000));
    server.SetFault("whole.zip", ContentFault{.noRange = true});
    // Even a prefix that does not belong to the file goes: the answer starts at byte zero.
    WriteFile(Down() / "whole.zip", std::string(40, 'z'));
    PackDownload::AddTask(Task("whole.zip", Md5(bytes)));
    // The server ignores the range and sends 20,000 bytes from the start. Appending them to the 40
    // already there would give 20,040 bytes and a failed digest, so the old content has to be
    // dropped.
    RunChain();

    EXPECT_EQ(report.completed.size(), 1u);
    EXPECT_EQ(ReadFile(Down() / "whole.zip"), bytes);
    EXPECT_THAT(Ranges(), ElementsAre("bytes=40-"));
}

TEST_F(PackDownloadTest, AHeadWithoutALengthDownloadsTheWholeFileAndChecksIt) {
    const std::string bytes = Publish("nolen.zip", Pattern(100));
    server.Http().SetFault("/nolen.zip", HttpFault{.noLength = true, .method = "HEAD"});
    WriteFile(Down() / "nolen.zip", bytes.substr(0, 40));
    auto task = Task("nolen.zip", Md5(bytes));
    PackDownload::AddTask(task);
    RunChain();

    ASSERT_EQ(Requests("HEAD").size(), 1u);
    EXPECT_EQ(report.completed.size(), 1u);
    EXPECT_EQ(ReadFile(Down() / "nolen.zip"), bytes);
    // Without a length from HEAD the 40 bytes on disk are not used for a resume, and the transfer
    // starts at zero. The total of 100 becomes known later all the same.
    EXPECT_THAT(Ranges(), ElementsAre("bytes=0-"));
    EXPECT_EQ(task->TotalSize(), 100);
    ASSERT_FALSE(report.progress.empty());
    EXPECT_EQ(report.progress.back(), (std::pair<float, std::string>{1.0f, "1KB/1KB"}));
}

TEST_F(PackDownloadTest, ADroppedConnectionIsRetriedFromWhereItStopped) {
    const std::string bytes = Publish("drop.zip", Pattern(64 * 1024));
    server.SetFault("drop.zip", ContentFault{.dropConnection = true, .times = 1});
    auto task = Task("drop.zip", Md5(bytes));
    PackDownload::AddTask(task);
    RunChain();

    EXPECT_EQ(report.completed.size(), 1u);
    EXPECT_EQ(ReadFile(Down() / "drop.zip"), bytes);
    // One of three tries is spent. Unlike a failed digest, a broken transfer keeps its partial
    // file, so the second try goes on at half of 65536 bytes.
    EXPECT_EQ(task->tryTime, 2);
    EXPECT_EQ(Requests("HEAD").size(), 2u);
    // Half the body arrived before the hang-up and stayed.
    EXPECT_THAT(Ranges(), ElementsAre("bytes=0-", "bytes=32768-"));
}

TEST_F(PackDownloadTest, ARequestIsRestartedAfterLoadedBytesWithoutCostingATry) {
    const std::string bytes = Publish("long.zip", Pattern(64 * 1024));
    // 16 KiB pieces with a pause before each: every request passes the limit before it ends.
    server.SetFault("long.zip", ContentFault{.slowSeconds = 0.02});
    // With a limit of 8 KiB and pieces of 16 KiB, the first piece of a request already passes the
    // limit.
    PackDownload::loadedBytes = 8 * 1024;
    auto task = Task("long.zip", Md5(bytes));
    PackDownload::AddTask(task);
    RunChain();

    EXPECT_EQ(report.completed.size(), 1u);
    EXPECT_EQ(ReadFile(Down() / "long.zip"), bytes);
    // The restarts spend no tries and send no further HEAD, so a long archive cannot run out of
    // tries through them.
    EXPECT_EQ(task->tryTime, 3);
    EXPECT_EQ(Requests("HEAD").size(), 1u);
    const std::vector<std::string> ranges = Ranges();
    ASSERT_GE(ranges.size(), 2u);
    EXPECT_EQ(ranges.front(), "bytes=0-");
    for (size_t i = 1; i < ranges.size(); ++i) {
        // Dropping the six characters of "bytes=" leaves text like "16384-", and stoll stops at
        // the dash. Each start must lie beyond the one before, so every restart has gained bytes.
        // How many requests there are depends on timing, hence only a lower bound above.
        EXPECT_GT(std::stoll(ranges[i].substr(6)), std::stoll(ranges[i - 1].substr(6))) << ranges[i];
    }
}

TEST_F(PackDownloadTest, ProgressTexts) {
    struct Case {
        int64_t total, cur;
        const char* text;
        float rate;
    };
    const std::vector<Case> cases = {
        {3'000 * 1024, 2'048 * 1024, "2MB/3MB", 0.67f},
        {1'000, 500, "1KB/1KB", 1.0f},
        {8 * 1024 * 1024, 1024 * 1024, "1MB/8MB", 0.12f},  // 0.125: ties go to even
        {8 * 1024 * 1024, 3 * 1024 * 1024, "3MB/8MB", 0.38f},
        {1024 * 1024, 512 * 1024, "512KB/1024KB", 0.5f},  // 1024 KB is still counted in KB
        {1025 * 1024, 1, "1MB/2MB", 0.5f},                // both counts round up
        {0, 0, "0KB/0KB", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        report.progress.clear();
        DownTask task;
        task.progress = [this](float rate, const std::string& text) { report.progress.emplace_back(rate, text); };
        task.SetTotalSize(c.total);
        task.SetProgress(c.cur);
        // The size is stored at once, while the progress callback waits for the next Loop().
        EXPECT_EQ(task.CurSize, c.cur);
        EXPECT_TRUE(report.progress.empty()) << "posted, not called at once";
        Qy::LoopManager::Loop();
        ASSERT_EQ(report.progress.size(), 1u);
        EXPECT_EQ(report.progress[0].second, c.text);
        EXPECT_FLOAT_EQ(report.progress[0].first, c.rate);
    }
}

TEST_F(PackDownloadTest, APausedQueueStartsNoFurtherTaskUntilRestarted) {
    const std::string a = Publish("a.zip", Pattern(2000, 1));
    const std::string b = Publish("b.zip", Pattern(2000, 2));
    PackDownload::AddTask(Task("a.zip", Md5(a)));
    PackDownload::AddTask(Task("b.zip", Md5(b)));
    PackDownload::AddTask(Task("a.zip", Md5(a)));  // same url: not queued twice
    EXPECT_EQ(PackDownload::Count(), 2);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(PackDownload::StartDownload(nullptr, nullptr)) << "a chain runs";
    PackDownload::Pause();
    EXPECT_TRUE(PackDownload::IsPause());

    // The running transfer ends; the next one does not start.
    ASSERT_TRUE(h.RunUntil([this] { return !report.completed.empty(); }));
    // Ten more frames give the second task time to start if the pause did not hold it.
    h.Step(1.0f / 60, 10);
    EXPECT_EQ(report.completed.size(), 1u);
    EXPECT_EQ(PackDownload::Count(), 1);
    // The log is checked for HEAD requests as well, so the paused task has not even asked for its
    // size.
    for (const HttpRequestRecord& r : server.Http().Log()) EXPECT_NE(r.path, "/b.zip");

    // No callbacks are passed here: the chain goes on with those given to Start(), which is why
    // success is still counted once.
    PackDownload::RestartDownload();
    EXPECT_FALSE(PackDownload::IsPause());
    RunToEnd();
    EXPECT_EQ(report.completed.size(), 2u);
    EXPECT_EQ(report.succeeded, 1);
    EXPECT_EQ(ReadFile(Down() / "b.zip"), b);
}

TEST_F(PackDownloadTest, AnEmptyQueueReportsSuccessAndEndsTheChain) {
    RunChain();
    EXPECT_EQ(report.succeeded, 1);
    // A new start is accepted, so the finished chain no longer counts as running.
    EXPECT_TRUE(PackDownload::StartDownload(nullptr, nullptr));
}

TEST_F(PackDownloadTest, ASignThatIsNoDigestIsRefusedUnlessUnsignedPatchesAreAllowed) {
    const std::string bytes = Publish("u.zip", Pattern(1000));
    const std::string notHex(32, 'g');
    // Three ways not to be a digest: empty, too short, and the right length of 32 but with a
    // character outside the hex digits.
    for (const std::string& sign : {std::string(), std::string("abc"), notHex}) {
        for (const bool allowed : {false, true}) {
            SCOPED_TRACE("sign \"" + sign + "\", allowed " + (allowed ? "yes" : "no"));
            Configure(allowed);
            // A refused task stays at the head of the queue, and Start() would return false in the
            // next round without this.
            PackDownload::Clear();
            server.Http().ClearLog();
            // A file left from an allowed round would change the requests that are counted below.
            fs::remove(Down() / "u.zip");
            report = {};
            PackDownload::AddTask(Task("u.zip", sign));
            RunChain();
            EXPECT_EQ(report.completed.size(), allowed ? 1u : 0u);
            EXPECT_EQ(report.failed.size(), allowed ? 0u : 1u);
            // A refused sign costs no download at all.
            EXPECT_EQ(server.Http().RequestCount(), allowed ? 2u : 0u);
            EXPECT_EQ(DownTask::CheckFileMd5((Down() / "u.zip").string(), sign), allowed);
        }
    }
    // A real digest is checked whatever the setting.
    WriteFile(Down() / "u.zip", bytes);
    EXPECT_TRUE(DownTask::CheckFileMd5((Down() / "u.zip").string(), Md5(bytes)));
    // The last round left unsigned patches allowed, so this shows that a well-formed digest that
    // does not match is still rejected under that setting.
    EXPECT_FALSE(DownTask::CheckFileMd5((Down() / "u.zip").string(), Md5("other")));
}

TEST_F(PackDownloadTest, AnUpperCaseSignMatchesItsFile) {
    const std::string bytes = Publish("u.zip", Pattern(1000));
    std::string upper = Md5(bytes);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto task = Task("u.zip", upper);
    PackDownload::AddTask(task);
    RunChain();
    EXPECT_THAT(report.completed, ElementsAre(task->localPath));
    EXPECT_TRUE(report.failed.empty());
    // The direct check has to ignore case just as the download does.
    EXPECT_TRUE(DownTask::CheckFileMd5(task->localPath, upper));
}

}  // namespace
