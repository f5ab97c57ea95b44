/*
 * Downloads bundles from a test HTTP server that plays two addresses, /a and /b, and checks
 * requests, callbacks, files and log lines. Remote serves a bundle and lists it in the manifest,
 * InitRemote hands the manifest to GlobalRes, and a load then goes through AssetLoader or straight
 * to HttpMassLoader. Entries therefore have to be in place before InitRemote, and faults before
 * the request they are meant for. GlobalRes and HttpMassLoader keep static state, which is why
 * most tests end by checking that the loaders are idle again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RemoteResWorld.h"
#include "engine/assets/TextAsset.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/LoaderUtil.h"

namespace {

using Qy::Loader::AssetLoader;
using Qy::Loader::AssetVo;
using Qy::Loader::MassLoader;
using Qy::Loader::ResPool;
using restest::RemoteResWorld;
using Handle = std::shared_ptr<AssetVo>;
using Strings = std::vector<std::string>;

using RemoteDownload = RemoteResWorld;

// Follows one bundle the whole way: three requests join one download, the bytes are checked and
// moved to the pack-out folder, the bundle is opened from there, and the callbacks get the handle
// in the order they asked.
TEST_F(RemoteDownload, ABundleTheLoaderNeedsIsFetchedCheckedMovedAndOpenedForEveryWaiter) {
    const std::string bytes = Remote("ui/shop.ab", 5, "wares");
    server.SetFault("/a/ui/shop.ab", {.chunkBytes = 64, .chunkDelaySeconds = 0.01});
    InitRemote();
    ASSERT_TRUE(GlobalRes::CheckNeedRemote("ui/shop.ab"));

    std::vector<std::pair<int, Handle>> done;
    for (int i = 1; i <= 3; ++i) {
        AssetLoader::LoadAsset("UI/Shop", [&done, i](const Handle& vo) { done.emplace_back(i, vo); });
    }
    // Three requests for one bundle take up one download loader, not three.
    EXPECT_EQ(HttpMassLoader::UseCout(), 1);
    ASSERT_TRUE(RunUntil([this] { return Idle() && HttpMassLoader::inUse.empty(); }));

    // The query carries the resource version, 3, and not the bundle's manifest version, 5.
    EXPECT_EQ(Asked(), Strings{"/a/ui/shop.ab?v=3"});
    ASSERT_EQ(done.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(done[i].first, i + 1);
    const Handle handle = done[0].second;
    ASSERT_TRUE(handle && !handle->IsNil());
    EXPECT_EQ(handle, ResPool::GetAsset("ui/shop.ab"));
    const auto text = std::dynamic_pointer_cast<engine::TextAsset>(handle->GetMainObject());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "wares:ui/shop.ab");

    EXPECT_EQ(PackOutMd5("ui/shop.ab"), Md5(bytes));
    EXPECT_EQ(Opened(), Strings{"ui/shop.ab"});  // opened from the pack-out folder
    EXPECT_FALSE(GlobalRes::CheckNeedRemote("ui/shop.ab"));
    EXPECT_EQ(GlobalRes::finishStateDict["ui/shop.ab"], GlobalRes::STATE_LOCAL);
    // The manifest's version, not the older resource version, so the next start keeps the file.
    EXPECT_EQ(engine::Prefs::GetInt("ui/shop.ab"), 5);
    ExpectAllLoadersIdle();
}

TEST_F(RemoteDownload, TheManifestIsReadFromThePackOutFolderBeforeThePackage) {
    Remote("ui/a.ab");
    InitRemote();  // the package's copy lists ui/a.ab
    // Forgets the manifest read from the package, so that the next Init has to choose its source
    // again.
    GlobalRes::Reset();
    const std::filesystem::path packOut = PackOut() / GlobalRes::REMOTE_RES_NAME;
    std::filesystem::create_directories(packOut.parent_path());
    std::ofstream(packOut) << R"({"ui/b.ab": {"version": 2, "md5": "00000000000000000000000000000000"}})";
    bool done = false;
    GlobalRes::Init([&done] { done = true; });
    ASSERT_TRUE(RunUntil([&done] { return done; }));
    EXPECT_TRUE(Logged(engine::LogType::Log, "remoteres = " + packOut.string()));
    EXPECT_TRUE(Logged(engine::LogType::Log, "remoteres finish "));
    // The two manifests are not merged: the one in the pack-out folder replaces the other, so
    // ui/a.ab is no longer known as remote.
    EXPECT_EQ(GlobalRes::remoteResCount, 1);
    EXPECT_TRUE(GlobalRes::CheckNeedRemote("ui/b.ab"));
    EXPECT_FALSE(GlobalRes::CheckNeedRemote("ui/a.ab"));
    EXPECT_EQ(GlobalRes::appResVer, "3");
    EXPECT_EQ(GlobalRes::GetRemoteUrl("ui/b.ab"), server.Url("/a/ui/b.ab?v=3"));
    EXPECT_EQ(GlobalRes::GetRemoteUrl2("ui/b.ab"), server.Url("/b/ui/b.ab?v=3"));
    // For a bundle that still has to be fetched, the priority path is the first address, not a
    // local file.
    EXPECT_EQ(Qy::Loader::LoaderUtil::GetPriorityPath("ui/b.ab", true, true), server.Url("/a/ui/b.ab?v=3"));
}

// The configuration set here holds no download address. The bundle is served and listed all the
// same, yet is not taken as remote.
TEST_F(RemoteDownload, ALocalBuildKnowsNoRemoteBundleAndCallsBackAtOnce) {
    Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "3", "PatchVersion": "0", "ChatMuteTime": "0"})");
    Remote("ui/a.ab");
    bool done = false;
    GlobalRes::Init([&done] { done = true; });
    // No frame has run since Init, so the callback must have come from within the call.
    EXPECT_TRUE(done);
    EXPECT_FALSE(GlobalRes::isRemote);
    EXPECT_FALSE(GlobalRes::CheckNeedRemote("ui/a.ab"));
}

// An entry is dropped on its own and the rest of the manifest stays in use, so one bad name does
// not block the good ones.
TEST_F(RemoteDownload, BadManifestEntriesAreSkippedWithAnError) {
    manifest = nlohmann::ordered_json::parse(R"({
        "ui/ok.ab": {"version": 2, "md5": "0123456789abcdef0123456789abcdef"},
        "../../escape.ab": {"version": 2, "md5": "0123456789abcdef0123456789abcdef"},
        "ui//twice.ab": {"version": 2, "md5": "0123456789abcdef0123456789abcdef"},
        "ui/ok.ab\u0000x": {"version": 2, "md5": "0123456789abcdef0123456789abcdef"},
        "ui/flat.ab": 7})");
    InitRemote();
    EXPECT_EQ(GlobalRes::remoteResCount, 1);
    EXPECT_TRUE(GlobalRes::CheckNeedRemote("ui/ok.ab"));
    EXPECT_FALSE(GlobalRes::CheckNeedRemote("../../escape.ab"));
    // The file calls would end its path at the NUL, on the file of ui/ok.ab.
    EXPECT_FALSE(GlobalRes::CheckNeedRemote(std::string("ui/ok.ab\0x", 10)));
    EXPECT_TRUE(Logged(engine::LogType::Error, "bad bundle name ../../escape.ab"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "the entry of ui/flat.ab is not an object"));
}

// Whether a bundle must be fetched, at the start of a run.
TEST_F(RemoteDownload, TheNeedTestComparesTheStoredVersionOfAPresentFileWithTheManifest) {
    struct Case {
        const char* name;
        bool listed;
        bool present;
        int stored;  // 0: nothing stored
        bool needed;
        // The default lets a case leave the version out; only ui/huge.ab sets its own.
        uint64_t version = 5;  // the manifest's
    };
    // Against version 5, a stored 4 means fetch while 5 and 6 mean keep. A file without a stored
    // version is fetched, and so is a stored version without its file. UINT64_MAX cut down to a
    // signed int would become -1, below the stored 6, and the bundle would wrongly count as
    // current.
    const Case cases[] = {
        {"ui/unlisted.ab", false, false, 0, false},   {"ui/absent.ab", true, false, 0, true},
        {"ui/unversioned.ab", true, true, 0, true},   {"ui/older.ab", true, true, 4, true},
        {"ui/current.ab", true, true, 5, false},      {"ui/newer.ab", true, true, 6, false},
        {"ui/absentstored.ab", true, false, 5, true},
        // Beyond every stored version, however it is written.
        {"ui/huge.ab", true, true, 6, true, UINT64_MAX},
    };
    for (const Case& c : cases) {
        if (c.listed) manifest[c.name] = {{"version", c.version}, {"md5", ""}};
        if (c.present) Present(c.name, c.stored);
        // Stores a version with no file behind it, as ui/absentstored.ab needs; Present is for the
        // cases that have the file.
        if (!c.present && c.stored) engine::Prefs::SetInt(c.name, c.stored);
    }
    InitRemote();
    for (const Case& c : cases) {
        EXPECT_EQ(GlobalRes::CheckNeedRemote(c.name), c.needed) << c.name;
        // The answer is kept for the run.
        if (c.listed) {
            // 1 stands for a bundle that must be fetched and 2 for one that is local. Unlisted
            // names are left out, as they are not remote.
            EXPECT_EQ(GlobalRes::finishStateDict[c.name], c.needed ? 1 : 2) << c.name;
        }
    }
    // A new look at the disk would now answer true, as it does for ui/absent.ab. The false shows
    // that the answer comes from finishStateDict.
    std::filesystem::remove(PackOut() / "ui/current.ab");
    EXPECT_FALSE(GlobalRes::CheckNeedRemote("ui/current.ab"));
}

// What has to outlive a restart is the file in the pack-out folder together with its stored
// version; either one alone would lead to a new download.
TEST_F(RemoteDownload, ABundleFetchedOnceIsNotFetchedAgainAtTheNextStart) {
    Remote("ui/shop.ab", 5, "wares");
    InitRemote();
    // A null callback is accepted, and the bundle is still downloaded, opened and pooled.
    AssetLoader::LoadAsset("ui/shop", nullptr);
    ASSERT_TRUE(RunUntil([this] { return Idle() && HttpMassLoader::inUse.empty() && ResPool::GetAsset("ui/shop.ab"); }));
    ASSERT_EQ(server.RequestCount(), 1u);

    RestartApp();
    InitRemote();
    EXPECT_FALSE(GlobalRes::CheckNeedRemote("ui/shop.ab"));
    Handle got;
    AssetLoader::LoadAsset("ui/shop", [&got](const Handle& vo) { got = vo; });
    ASSERT_TRUE(RunUntil([&got] { return got != nullptr; }));
    // The server's log runs on across the restart, so still 1 means that the second start asked
    // for nothing.
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(got->IsNil());

    // A newer manifest version fetches it again.
    RestartApp();
    // The manifest now says 6 while 5 is stored, so the file on disk counts as old.
    Remote("ui/shop.ab", 6, "wares2");
    InitRemote();
    EXPECT_TRUE(GlobalRes::CheckNeedRemote("ui/shop.ab"));
}

// How one download ends, by what the two addresses do. Address 1 is tried three times, then address 2 once.
TEST_F(RemoteDownload, FailuresAreRetriedOnTheFirstAddressThriceThenTheSecondOnce) {
    // The expected numbers of tries are kept per address, so a case tells where a request went and
    // not only how many there were. A null logged means that no message is looked for.
    struct Case {
        const char* label;
        engine::testing::HttpFault first, second;
        bool wrongMd5;
        bool succeeds;
        size_t firstTries, secondTries;
        const char* logged;
    };
    const engine::testing::HttpFault none{};
    const engine::testing::HttpFault notFound{.status = 404};
    const engine::testing::HttpFault cut{.cutBodyShort = true};
    const engine::testing::HttpFault dropped{.dropConnection = true};
    // A failed transfer goes through all tries, 3 + 1. A wrong checksum ends the download after
    // one complete transfer: the file is deleted and neither address is asked again.
    const Case cases[] = {
        {"ok", none, none, false, true, 1, 0, nullptr},
        {"404 then second", notFound, none, false, true, 3, 1, "下载异常："},
        {"cut short then second", cut, none, false, true, 3, 1, "下载异常："},
        {"404 everywhere", notFound, notFound, false, false, 3, 1, "3次下载异常："},
        {"cut short everywhere", cut, cut, false, false, 3, 1, "3次下载异常："},
        {"dropped everywhere", dropped, dropped, false, false, 3, 1, "3次下载异常："},
        {"wrong md5", none, none, true, false, 1, 0, "删除下载的文件：ui/bag.ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // GlobalRes keeps its answer about ui/bag.ab for the run, so without a reset one case
        // would decide the next.
        GlobalRes::Reset();
        manifest = nlohmann::ordered_json::object();
        server.ClearLog();
        h.Console().Clear();
        // A case that succeeds leaves the file and its stored version 5 behind, and the need test
        // would then call the bundle current.
        std::filesystem::remove(PackOut() / "ui/bag.ab");
        Remote("ui/bag.ab", 5, c.label);
        // Remote has just entered the right checksum. It is replaced before InitRemote, so that
        // the served bytes no longer match the manifest.
        if (c.wrongMd5) manifest["ui/bag.ab"]["md5"] = Md5("other bytes");
        server.SetFault("/a/ui/bag.ab", c.first);
        server.SetFault("/b/ui/bag.ab", c.second);
        InitRemote();

        int completed = 0, failed = 0;
        HttpMassLoader::Load(
            "ui/bag.ab", 0, [&completed](const Task&, const std::shared_ptr<engine::AssetBundle>&) { ++completed; },
            [&failed](const Task&) { ++failed; });
        ASSERT_TRUE(RunUntil([&] { return completed + failed > 0; }));
        // One more frame before the counts are compared, so that a second callback in it would be
        // noticed.
        h.Step();

        EXPECT_EQ(completed, c.succeeds ? 1 : 0);
        EXPECT_EQ(failed, c.succeeds ? 0 : 1);
        EXPECT_EQ(AskedFor("/a/ui/bag.ab"), c.firstTries);
        EXPECT_EQ(AskedFor("/b/ui/bag.ab"), c.secondTries);
        Strings order;
        for (const std::string& path : Asked()) order.push_back(path.substr(0, 3));
        // With 3 and 1 tries this becomes /a/, /a/, /a/, /b/, so the order of the addresses is
        // checked as well as their counts.
        Strings expected(c.firstTries, "/a/");
        expected.insert(expected.end(), c.secondTries, "/b/");
        EXPECT_EQ(order, expected);
        EXPECT_EQ(GlobalRes::IsExists("ui/bag.ab"), c.succeeds);
        EXPECT_EQ(GlobalRes::CheckNeedRemote("ui/bag.ab"), !c.succeeds);
        if (c.logged) {
            // The message may be logged at any of the three levels; the test fixes its text only.
            EXPECT_TRUE(Logged(engine::LogType::Log, c.logged) || Logged(engine::LogType::Warning, c.logged) ||
                        Logged(engine::LogType::Error, c.logged));
        }
        ExpectAllLoadersIdle();
    }
}

// Time-outs follow engine time, so the test steps through minutes in large frames without waiting
// for them on the clock.
TEST_F(RemoteDownload, ATryThatTakesLongerThanItsTimeOutIsAbandonedInEngineTime) {
    Remote("ui/slow.ab");
    // The server holds its answer back far longer than the test runs, so each try can end only by
    // its time-out.
    server.SetFault("/a/ui/slow.ab", {.delaySeconds = 600});
    server.SetFault("/b/ui/slow.ab", {.delaySeconds = 600});
    InitRemote();
    int failed = 0;
    HttpMassLoader::Load("ui/slow.ab", 0, nullptr, [&failed](const Task&) { ++failed; });
    for (size_t attempt = 1; attempt <= 4; ++attempt) {
        // The request has to reach the server before time is stepped, because the count checked
        // below must already include this try.
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == attempt; })) << attempt;
        // Just short of the time-out nothing moves; at it, the try is given up and the next one starts.
        h.Step(1.0f, 179);
        EXPECT_EQ(server.RequestCount(), attempt);
        EXPECT_EQ(failed, 0);
        // 179 frames of one second leave the try running and 181 in all end it. The fourth pass
        // uses up the last try, after which the failure is reported.
        h.Step(1.0f, 2);
    }
    ASSERT_TRUE(RunUntil([&failed] { return failed == 1; }));
    EXPECT_TRUE(Logged(engine::LogType::Log, "Timeout:" + server.Url("/a/ui/slow.ab?v=3")));
    EXPECT_EQ(AskedFor("/a/ui/slow.ab"), 3u);
    EXPECT_EQ(AskedFor("/b/ui/slow.ab"), 1u);
    EXPECT_TRUE(Logged(engine::LogType::Log, "Timeout:" + server.Url("/b/ui/slow.ab?v=3")));
    ExpectAllLoadersIdle();
}

// Tasks that join a download share its failure: each hears once, in the order it came. Nothing of
// the failure is remembered, so the next load runs through all its tries again.
TEST_F(RemoteDownload, EveryTaskOfAFailedAddressHearsInArrivalOrderAndALaterLoadStartsAfresh) {
    Remote("ui/bag.ab");
    server.SetFault("/a/ui/bag.ab", {.status = 503});
    server.SetFault("/b/ui/bag.ab", {.status = 503});
    InitRemote();
    Strings heard;
    for (const char* who : {"first", "second", "third"}) {
        HttpMassLoader::Load(
            "ui/bag.ab", 0, [&heard, who](const Task&, const auto&) { heard.push_back(std::string("done ") + who); },
            [&heard, who](const Task& task) { heard.push_back(std::string(who) + " " + task->abName); });
    }
    EXPECT_EQ(HttpMassLoader::UseCout(), 1);
    // The map has one entry for each address, whatever the number of tasks waiting on it.
    ASSERT_EQ(HttpMassLoader::urlMap.size(), 1u);
    ASSERT_TRUE(RunUntil([&heard] { return heard.size() == 3; }));
    EXPECT_EQ(heard, (Strings{"first ui/bag.ab", "second ui/bag.ab", "third ui/bag.ab"}));
    // Three tries on the first address and one on the second serve all three tasks; separate
    // downloads would have made twelve requests.
    EXPECT_EQ(server.RequestCount(), 4u);
    ExpectAllLoadersIdle();

    // Through the bundle loader: the request fails and the loader goes idle instead of waiting for ever.
    Handle got;
    AssetLoader::LoadAsset("ui/bag", [&got](const Handle& vo) { got = vo; });
    // The second load adds four requests to the first four. Waiting for both loaders to go idle is
    // what shows that the bundle loader does not hang on the failed download.
    ASSERT_TRUE(RunUntil([this] { return server.RequestCount() == 8 && Idle() && HttpMassLoader::inUse.empty(); }));
    EXPECT_FALSE(got);
    EXPECT_FALSE(Pooled("ui/bag.ab"));

    server.ClearFault("/a/ui/bag.ab");
    AssetLoader::LoadAsset("ui/bag", [&got](const Handle& vo) { got = vo; });
    ASSERT_TRUE(RunUntil([&got] { return got != nullptr; }));
    // One more request is enough, and it must have gone to the first address, since the second
    // still answers 503.
    EXPECT_EQ(server.RequestCount(), 9u);
    ExpectAllLoadersIdle();
}

// Both files are called icon.ab, so a download keyed or stored by the bare file name would mix
// them up. The contents differ, so a mix-up would show in the checksums.
TEST_F(RemoteDownload, BundlesOfOneFileNameInTwoFoldersDownloadSideBySideIntoTheirOwnFiles) {
    const std::string ui = Remote("ui/icon.ab", 5, std::string(4000, 'u'));
    const std::string effect = Remote("effects/icon.ab", 5, std::string(4000, 'e'));
    // Sending in small pieces keeps both transfers open together, so that their partly written
    // files exist side by side.
    const engine::testing::HttpFault slow{.chunkBytes = 256, .chunkDelaySeconds = 0.005};
    server.SetFault("/a/ui/icon.ab", slow);
    server.SetFault("/a/effects/icon.ab", slow);
    InitRemote();
    Strings done;
    for (const char* name : {"ui/icon.ab", "effects/icon.ab"}) {
        HttpMassLoader::Load(
            name, 0, [&done](const Task& task, const auto&) { done.push_back(task->abName); },
            [&done](const Task& task) { done.push_back("failed " + task->abName); });
    }
    EXPECT_EQ(HttpMassLoader::UseCout(), 2);
    ASSERT_TRUE(RunUntil([&done] { return done.size() == 2; }));
    // Which transfer ends first depends on the server's timing, so the names are sorted before
    // they are compared.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (Strings{"effects/icon.ab", "ui/icon.ab"}));
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(PackOutMd5("ui/icon.ab"), Md5(ui));
    EXPECT_EQ(PackOutMd5("effects/icon.ab"), Md5(effect));
    ExpectAllLoadersIdle();
}

// Eight loads against a limit of six: 6 run and 2 wait, and the address map holds all 8, as
// waiting downloads are entered in it too.
TEST_F(RemoteDownload, SixDownloadsRunAtOnceAndTheRestWaitForAFreeLoader) {
    Strings names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("ui/n" + std::to_string(i) + ".ab");
        Remote(names.back(), 5, std::string(2000, 'x'));
        server.SetFault("/a/" + names.back(), {.chunkBytes = 200, .chunkDelaySeconds = 0.01});
    }
    InitRemote();
    size_t done = 0;
    for (const std::string& name : names) {
        HttpMassLoader::Load(name, 0, [&done](const Task&, const auto&) { ++done; });
    }
    EXPECT_EQ(HttpMassLoader::UseCout(), 6);
    EXPECT_TRUE(HttpMassLoader::pool.empty());
    EXPECT_EQ(HttpMassLoader::waitList.Count(), 2);
    EXPECT_EQ(HttpMassLoader::urlMap.size(), 8u);
    // The number in use is sampled each time the condition is tried. It must reach 6 and not pass
    // it while the two waiting loads move up.
    int most = 0;
    ASSERT_TRUE(RunUntil([&] {
        most = std::max(most, HttpMassLoader::UseCout());
        return done == names.size();
    }));
    EXPECT_EQ(most, 6);
    EXPECT_EQ(server.RequestCount(), 8u);
    ExpectAllLoadersIdle();
}

// Downloads run as routines on a host object. When the host is destroyed the routine cannot report
// its end by itself, yet the tasks must still fail and the loader must become free.
TEST_F(RemoteDownload, ALoaderWhoseRoutineHostGoesFailsItsTasksAndReturnsToThePool) {
    Remote("ui/bag.ab");
    server.SetFault("/a/ui/bag.ab", {.delaySeconds = 600});
    InitRemote();
    int failed = 0;
    HttpMassLoader::Load("ui/bag.ab", 0, nullptr, [&failed](const Task&) { ++failed; });
    ASSERT_TRUE(RunUntil([this] { return server.RequestCount() == 1; }));
    // The answer is held back by the fault set above, so the host goes while the request is still
    // open.
    engine::Object::DestroyImmediate(downloadHost->GetGameObject());
    ASSERT_TRUE(RunUntil([&failed] { return failed == 1; }));
    ExpectAllLoadersIdle();

    // With no host at all a download fails at once, never silently.
    HttpMassLoader::mono = nullptr;
    // Both the loader's own host and the general one are taken away, so no routine can be started
    // for the next load.
    Plugins::Scripts::Util::RoutineUtil::Init(nullptr);
    HttpMassLoader::Load("ui/bag.ab", 0, nullptr, [&failed](const Task&) { ++failed; });
    EXPECT_EQ(failed, 1);  // never inside the call
    ASSERT_TRUE(RunUntil([&failed] { return failed == 2; }));
    ExpectAllLoadersIdle();
}

// Clear is silent: neither the complete nor the fail callbacks run, even for the second task that
// joined the running download.
TEST_F(RemoteDownload, ClearStopsRunningDownloadsWithoutCallingAnyoneBack) {
    Remote("ui/a.ab");
    Remote("ui/b.ab");
    server.SetFault("/a/ui/a.ab", {.chunkBytes = 16, .chunkDelaySeconds = 0.05});
    InitRemote();
    int heard = 0;
    const auto complete = [&heard](const Task&, const auto&) { ++heard; };
    const auto fail = [&heard](const Task&) { ++heard; };
    HttpMassLoader::Load("ui/a.ab", 0, complete, fail);
    HttpMassLoader::Load("ui/a.ab", 0, complete, fail);
    // Waits until the request is really under way; the slow body then keeps it open when Clear
    // comes.
    ASSERT_TRUE(RunUntil([this] { return server.RequestCount() == 1; }));
    HttpMassLoader::Clear();
    EXPECT_TRUE(Logged(engine::LogType::Log, "清除下载"));
    // Thirty frames give a callback that was still pending the chance to arrive and be counted.
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(GlobalRes::IsExists("ui/a.ab"));
    ExpectAllLoadersIdle();

    // A later load is a new download.
    HttpMassLoader::Load("ui/b.ab", 0, complete, fail);
    // Both callbacks raise the same counter, so the count alone does not tell success from
    // failure; the file checked next does.
    ASSERT_TRUE(RunUntil([&heard] { return heard == 1; }));
    EXPECT_TRUE(GlobalRes::IsExists("ui/b.ab"));
}

TEST_F(RemoteDownload, NamesThatCannotBeDownloadedAreRefusedWithoutARequest) {
    InitRemote();
    int failed = 0;
    HttpMassLoader::Load("", 0, nullptr, [&failed](const Task&) { ++failed; });
    // The empty name is dropped without a fail call while this one fails, so the two loads
    // together bring the count to 1.
    HttpMassLoader::Load("../outside.ab", 0, nullptr, [&failed](const Task&) { ++failed; });
    ASSERT_TRUE(RunUntil([&failed] { return failed == 1; }));
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(Logged(engine::LogType::Error, "remote bundle name refused: ../outside.ab"));

    // A name not in the manifest downloads but has nothing to be checked against.
    server.ServeBytes("/a/ui/stray.ab", Build("ui/stray.ab", "x"));
    // The missing suffix is logged inside the call, before any frame runs. This load and the next
    // each fail once, which takes the count from 1 to 3.
    HttpMassLoader::Load("ui/stray", 0, nullptr, [&failed](const Task&) { ++failed; });
    EXPECT_TRUE(Logged(engine::LogType::Error, "加载ui/stray没有后缀名"));
    HttpMassLoader::Load("ui/stray.ab", 0, nullptr, [&failed](const Task&) { ++failed; });
    ASSERT_TRUE(RunUntil([&failed] { return failed == 3; }));
    EXPECT_FALSE(GlobalRes::IsExists("ui/stray.ab"));
    ExpectAllLoadersIdle();
}

}  // namespace
