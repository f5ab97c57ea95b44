/*
 * Runs the GlobalRes download queue against the loopback server and checks what is asked for, in
 * what order, and what the callbacks report. A test first fills the manifest through Remote and
 * Present, since InitRemote writes it out and loads it; BuildQueue then turns the missing bundles
 * into a queue and Start sets it going. The fixture's finished and progress collect the callbacks.
 * The last few tests call single GlobalRes functions without running the queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemoteResWorld.h"
#include "resources/Loader/AssetLoader.h"

namespace {

using Qy::Loader::AssetLoader;
using restest::RemoteResWorld;
using Floats = std::vector<float>;
using Strings = std::vector<std::string>;

// The background queue as the scripts drive it.
class RemoteQueue : public RemoteResWorld {
protected:
    void BuildQueue() {
        bool built = false;
        GlobalRes::initRemoteDown([&built] { built = true; });
        ASSERT_TRUE(RunUntil([&built] { return built; }));
    }
    void Start() {
        // Finishes are counted, not flagged, so a second call would show up as 2.
        GlobalRes::StartLoad([this] { ++finished; }, [this](float p) { progress.push_back(p); });
    }
    bool Busy() const { return !HttpMassLoader::inUse.empty(); }

    int finished = 0;
    Floats progress;
};

TEST_F(RemoteQueue, EveryMissingBundleIsFetchedInTurnWithProgressOverTheWholeManifest) {
    Remote("ui/a.ab");
    Remote("ui/b.ab");
    manifest["ui/have.ab"] = {{"version", 5}, {"md5", ""}};
    Present("ui/have.ab", 5);
    InitRemote();
    BuildQueue();
    EXPECT_TRUE(GlobalRes::isInited);
    EXPECT_TRUE(GlobalRes::isRemote);
    ASSERT_EQ(GlobalRes::downQueue->size(), 2u);
    EXPECT_TRUE(Logged(engine::LogType::Log, "initRemoteDown finish "));

    Start();
    // One at a time, below every loader priority.
    EXPECT_EQ(HttpMassLoader::UseCout(), 1);
    EXPECT_EQ(HttpMassLoader::inUse[0]->task->priority, -1);
    ASSERT_TRUE(RunUntil([this] { return finished > 0; }));
    // Ten more frames give a surplus finish or progress call the chance to appear before the
    // checks.
    h.Step(1.0f / 60, 10);
    // The bundle already present counts as done: of three in the manifest, the first download
    // makes 2/3 and the second 3/3.
    EXPECT_EQ(progress, (Floats{0.6667f, 1.0f}));
    EXPECT_EQ(finished, 1);
    // The query carries the configured ResVersion, 3, not the manifest version, 5.
    EXPECT_EQ(Asked(), (Strings{"/a/ui/a.ab?v=3", "/a/ui/b.ab?v=3"}));
    EXPECT_TRUE(GlobalRes::IsExists("ui/a.ab") && GlobalRes::IsExists("ui/b.ab"));
    ExpectAllLoadersIdle();

    // Built once: a second build calls back at once and changes nothing.
    bool again = false;
    GlobalRes::initRemoteDown([&again] { again = true; });
    EXPECT_TRUE(again);
}

TEST_F(RemoteQueue, WithNothingToFetchRemoteModeEndsAndStartLoadFinishesAtOnce) {
    manifest["ui/have.ab"] = {{"version", 5}, {"md5", ""}};
    // Stored version 7 is ahead of the listed 5, so a newer copy counts as present, not just an
    // equal one.
    Present("ui/have.ab", 7);
    InitRemote();
    BuildQueue();
    EXPECT_FALSE(GlobalRes::isRemote);
    Start();
    // No frame runs between Start and this check, so the finish call has to come from inside
    // StartLoad.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(RemoteQueue, InALocalBuildEveryStepCallsBackAtOnce) {
    // This configuration lacks the AppType entry that kRemoteCfg has, which makes the build local.
    // It replaces the one set in SetUp and has to be in place before InitRemote.
    Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "3", "PatchVersion": "0", "ChatMuteTime": "0"})");
    Remote("ui/a.ab");
    InitRemote();
    bool built = false;
    GlobalRes::initRemoteDown([&built] { built = true; });
    EXPECT_TRUE(built);
    EXPECT_FALSE(GlobalRes::isInited);
    Start();
    EXPECT_EQ(finished, 1);
    GlobalRes::LoadNext();
    h.Step(1.0f / 60, 5);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(RemoteQueue, APauseLetsTheRunningDownloadFinishAndStartsNothingUntilRestart) {
    Remote("ui/a.ab");
    Remote("ui/b.ab");
    Remote("ui/c.ab");
    // Small delayed chunks keep a.ab in flight, so the pause falls in the middle of a download.
    server.SetFault("/a/ui/a.ab", {.chunkBytes = 64, .chunkDelaySeconds = 0.01});
    InitRemote();
    BuildQueue();
    Start();
    GlobalRes::PauseDown();
    EXPECT_TRUE(GlobalRes::IsPause());
    ASSERT_TRUE(RunUntil([this] { return !progress.empty(); }));
    // Half a second of frames: a queue that ignored the pause would ask for b.ab here and raise
    // the request count.
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(progress, Floats{0.3333f});
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(Busy());
    GlobalRes::LoadNext();  // still paused
    EXPECT_FALSE(Busy());

    GlobalRes::RestartDown();
    EXPECT_FALSE(GlobalRes::IsPause());
    ASSERT_TRUE(RunUntil([this] { return finished > 0; }));
    EXPECT_EQ(progress, (Floats{0.3333f, 0.6667f, 1.0f}));
    EXPECT_EQ(finished, 1);
}

TEST_F(RemoteQueue, ABundleFetchedOnDemandWhileItWaitsIsSkippedWhenItsTurnComes) {
    Remote("ui/slow.ab");
    Remote("ui/wanted.ab");
    server.SetFault("/a/ui/slow.ab", {.chunkBytes = 32, .chunkDelaySeconds = 0.02});
    InitRemote();
    BuildQueue();
    Start();
    bool loaded = false;
    // The on-demand load runs beside the queue's own download, so it can finish while slow.ab is
    // still trickling in.
    AssetLoader::LoadAsset("ui/wanted", [&loaded](const auto&) { loaded = true; }, Qy::Loader::LoadType::DEFAULT,
                           Qy::Loader::Priority::UI);
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    EXPECT_TRUE(Busy());  // the slow one still runs
    ASSERT_TRUE(RunUntil([this] { return finished > 0; }));
    EXPECT_EQ(AskedFor("/a/ui/wanted.ab"), 1u);
    // The skipped bundle still counts towards progress: 1/2, then 2/2, with a single request for
    // wanted.ab.
    EXPECT_EQ(progress, (Floats{0.5f, 1.0f}));
    EXPECT_EQ(finished, 1);
}

TEST_F(RemoteQueue, AFailingBundleGoesToTheBackAndWaitsAGrowingPauseBeforeEachNewTurn) {
    Remote("ui/bad.ab");
    Remote("ui/good.ab");
    // Both addresses fail, so switching to the other one cannot rescue the bundle.
    server.SetFault("/a/ui/bad.ab", {.status = 404});
    server.SetFault("/b/ui/bad.ab", {.status = 404});
    InitRemote();
    BuildQueue();
    Start();
    // Only h.Step moves engine time here. RunUntil leaves it standing still by default, so no
    // retry pause can run out while a test waits for the network.
    const float dt = 0.1f;
    const auto askedBad = [this] { return AskedFor("/a/ui/bad.ab") + AskedFor("/b/ui/bad.ab"); };

    // First turn: four tries, then the other bundle goes first while the failed one waits.
    ASSERT_TRUE(RunUntil([&] { return AskedFor("/a/ui/good.ab") == 1 && !progress.empty(); }));
    EXPECT_EQ(askedBad(), 4u);
    EXPECT_EQ(GlobalRes::RetryPendingCount(), 1);
    EXPECT_EQ(progress, Floats{0.5f});  // the waiting bundle is not done
    EXPECT_EQ(finished, 0);

    // Each pause doubles: 5 s, then 10 s; within it the server is left alone.
    for (const float pause : {GlobalRes::RETRY_DELAY_MIN, GlobalRes::RETRY_DELAY_MIN * 2}) {
        // For the 5 s pause, 50 - 15 = 35 steps cover 3.5 s in which no request may come; the 20
        // steps after that reach 5.5 s, past its end.
        const size_t before = askedBad();
        // The pause may have begun up to a second before the last stepping ended.
        h.Step(dt, static_cast<int>(pause / dt) - 15);
        EXPECT_EQ(askedBad(), before) << pause;
        EXPECT_EQ(GlobalRes::RetryPendingCount(), 1);
        h.Step(dt, 20);
        // Waiting for the pending count as well makes sure the failed turn is over and the next
        // pause has begun before the loop measures it.
        ASSERT_TRUE(RunUntil([&] { return askedBad() == before + 4 && GlobalRes::RetryPendingCount() == 1; }))
            << pause;
    }
    EXPECT_EQ(finished, 0);

    // The server mends: the next turn (after 20 s) fetches it and the queue finishes.
    server.ClearFault("/a/ui/bad.ab");
    // 17.5 s is still inside the 20 s pause, and the 40 steps further down bring it to 21.5 s. The
    // second address keeps failing, so the first alone has to deliver.
    h.Step(dt, 175);
    EXPECT_EQ(finished, 0);
    // Three failed turns of four requests each.
    EXPECT_EQ(askedBad(), 12u);
    h.Step(dt, 40);
    ASSERT_TRUE(RunUntil([this] { return finished > 0; }));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(GlobalRes::IsExists("ui/bad.ab"));
    ExpectAllLoadersIdle();
}

TEST_F(RemoteQueue, ThePauseBeforeAFailedBundlesNextTurnDoublesUpToItsCeiling) {
    struct Case {
        int failures;
        float pause;
    };
    // The delay is 5 s doubled for each failure after the first: six give 5 * 32 = 160, seven
    // would give 320 and are held at 300. Zero failures count as one, and 50 checks that the
    // ceiling holds where plain doubling would be enormous.
    for (const Case c : {Case{0, 5}, Case{1, 5}, Case{2, 10}, Case{3, 20}, Case{6, 160}, Case{7, 300}, Case{50, 300}}) {
        EXPECT_EQ(GlobalRes::RetryDelay(c.failures), c.pause) << c.failures;
    }
}

TEST_F(RemoteQueue, ProgressIsRoundedToFourPlacesWithMidpointsToTheEvenDigit) {
    struct Case {
        int64_t done, total;
        float expected;
    };
    // Thirty-seconds are exact in binary, so they are true midpoints: 0.03125 goes down to 0.0312
    // and 0.09375 up to 0.0938. An empty total counts as complete, and 7 of 6 is held at 1.
    const Case cases[] = {
        {2, 3, 0.6667f}, {1, 3, 0.3333f}, {1, 8, 0.125f},  {1, 32, 0.0312f}, {3, 32, 0.0938f},
        {5, 32, 0.1562f}, {0, 4, 0.0f},   {4, 4, 1.0f},   {0, 0, 1.0f},     {7, 6, 1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(GlobalRes::Progress(c.done, c.total), c.expected) << c.done << "/" << c.total;
}

TEST_F(RemoteQueue, VersionedFileNamesTakeTheStoredVersionOnlyWhenItIsAheadOfTheVersionFile) {
    struct Case {
        const char* name;
        int stored;       // 0: nothing stored
        int listed;       // in the version file with this version; 0: not listed
        bool forceNew;
        const char* expected;
    };
    // The stored version wins only if the name is listed, stored is greater than listed and
    // forceNew is off; otherwise the configured 3 is used. So 6 over 4 gives b_6, while 4 over 4
    // gives d_3. With two dots, the part after the second is dropped: f.b.ab becomes f_3.b.
    const Case cases[] = {
        {"ui/a.ab", 0, 0, false, "ui/a_3.ab"},   {"ui/b.ab", 6, 4, false, "ui/b_6.ab"},
        {"ui/c.ab", 6, 4, true, "ui/c_3.ab"},    {"ui/d.ab", 4, 4, false, "ui/d_3.ab"},
        {"ui/e.ab", 6, 0, false, "ui/e_3.ab"},   {"ui/f.b.ab", 0, 0, false, "ui/f_3.b"},
        {"noext", 0, 0, false, "noext_3"},
    };
    for (const Case& c : cases) {
        if (c.stored) engine::Prefs::SetInt(c.name, c.stored);
        if (c.listed) GlobalRes::resInfoDic[c.name] = c.listed;
    }
    for (const Case& c : cases) EXPECT_EQ(GlobalRes::GetResNewVersion(c.name, c.forceNew), c.expected) << c.name;
}

TEST_F(RemoteQueue, TheVersionFileIsReadFromTheSecondAddress) {
    InitRemote();
    EXPECT_EQ(GlobalRes::GetRemoteUrlNew("resInfo", "json"), server.Url("/b/resInfo_3.json"));
    // Served under /b only, so a read from the first address would find nothing.
    server.ServeBytes("/b/resInfo_3.json", R"({"ui/a.ab": {"version": 4}, "ui/b.ab": {"version": 9}})");
    GlobalRes::LoadResInfoJson();
    // The load is started without a callback, so its log line is the sign that it has finished.
    ASSERT_TRUE(RunUntil([this] { return Logged(engine::LogType::Log, "resInfoPath finish "); }));
    EXPECT_EQ(GlobalRes::resInfoDic.size(), 2u);
    EXPECT_EQ(GlobalRes::resInfoDic["ui/b.ab"], 9);
    EXPECT_TRUE(Logged(engine::LogType::Log, "resInfoPath = " + server.Url("/b/resInfo_3.json")));
}

}  // namespace
