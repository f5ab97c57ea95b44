/*
 * Exercises the bundle scheduler from request to callback: joining, queueing by priority,
 * dependencies, failures, record reuse, forced collection, disposal and remote fetches. Requests
 * enter through AssetLoader or as a LoaderVo given to MassLoader, the recording loader notes what
 * is opened, and finished handles land in ResPool. MassLoader, ResPool and LoaderVo keep their
 * state in statics, so the tests read the counters and pools directly. SetAsyncFrames stretches an
 * open over several frames, which lets a test act while it is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoaderWorld.h"
#include "resources/Loader/AssetLoader.h"

namespace {

using Qy::Loader::AssetLoader;
using Qy::Loader::AssetVo;
using Qy::Loader::LoadType;
using Qy::Loader::LoaderVo;
using Qy::Loader::MassLoader;
using Qy::Loader::Priority;
using Qy::Loader::ResPool;
using restest::LoaderWorld;
using Handle = std::shared_ptr<AssetVo>;
using Strings = std::vector<std::string>;

using Scheduler = LoaderWorld;

TEST_F(Scheduler, RequestsForABundleBeingOpenedJoinItsOpen) {
    WriteText("ui/login.ab");
    engine::AssetBundle::SetAsyncFrames(5);
    std::vector<std::pair<int, Handle>> done;
    for (int i = 1; i <= 3; ++i) {
        AssetLoader::LoadAsset("UI/Login", [&done, i](const Handle& vo) { done.emplace_back(i, vo); });
        // One frame passes between requests, so the second and third arrive while the five-frame
        // open is under way. After three frames nothing has completed yet, and later the one open
        // answers the three in request order.
        h.Step();
    }
    EXPECT_TRUE(done.empty());
    RunUntilIdle();
    EXPECT_EQ(Opened(), Strings{"ui/login.ab"});
    ASSERT_EQ(done.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(done[i].first, i + 1);
        EXPECT_EQ(done[i].second, ResPool::GetAsset("ui/login.ab"));
    }
    EXPECT_EQ(done[0].second->url, "ui/login.ab");
    EXPECT_EQ(MassLoader::currentLoadingCount, 0);
    EXPECT_TRUE(MassLoader::inloadDict.empty());
}

TEST_F(Scheduler, APooledBundleCompletesWithinTheCallAndReArmsItsReleaseTime) {
    WriteText("ui/login.ab");
    AssetLoader::LoadAsset("ui/login", nullptr);
    RunUntilIdle();
    // The three-second step sets the two requests apart: a release time still counted from before
    // it would fall short of Now() + 10.
    h.Step(3.0f);
    Handle got;
    AssetLoader::LoadAsset("ui/login.ab", [&got](const Handle& vo) { got = vo; });
    // No frame has run since the request, so the callback must have been called inside LoadAsset
    // itself.
    ASSERT_TRUE(got);
    EXPECT_FLOAT_EQ(got->ReleaseTime(), Now() + 10);
    EXPECT_EQ(Opened().size(), 1u);

    got->AddCount();
    AssetLoader::LoadAsset("ui/login.ab", nullptr);
    EXPECT_EQ(got->ReleaseTime(), 0);  // a referenced handle keeps no release time
}

TEST_F(Scheduler, WaitingRequestsStartByPriorityWithSixInFlight) {
    for (const char* name : {"f1", "f2", "f3", "f4", "f5", "f6", "a700", "b0", "c700"}) {
        WriteText(std::string("ui/") + name + ".ab");
    }
    engine::AssetBundle::SetAsyncFrames(4);
    // These six fill the slots, so the three requests that follow have to wait, and their start
    // order shows the sorting and not just the order of the calls.
    for (const char* name : {"f1", "f2", "f3", "f4", "f5", "f6"}) AssetLoader::LoadAsset(std::string("ui/") + name, nullptr);
    EXPECT_EQ(MassLoader::currentLoadingCount, 6);
    AssetLoader::LoadAsset("ui/a700", nullptr, LoadType::DEFAULT, Priority::UI);
    AssetLoader::LoadAsset("ui/b0", nullptr, LoadType::DEFAULT, Priority::DEFAULT);
    AssetLoader::LoadAsset("ui/c700", nullptr, LoadType::DEFAULT, Priority::UI);
    EXPECT_EQ(Opened().size(), 6u);
    EXPECT_EQ(MassLoader::waitList.Count(), 3);

    int most = 0;
    // The predicate doubles as a probe: it samples the number of loads in flight at each check
    // while the waiting requests move into freed slots.
    ASSERT_TRUE(h.RunUntil([&] {
        most = std::max(most, MassLoader::currentLoadingCount);
        return Idle();
    }));
    EXPECT_LE(most, 6);
    // Both UI requests start before the DEFAULT one, although b0 was asked for before c700.
    // Between equal priorities the earlier request goes first, so a700 precedes c700.
    EXPECT_EQ(Opened(), (Strings{"ui/f1.ab", "ui/f2.ab", "ui/f3.ab", "ui/f4.ab", "ui/f5.ab", "ui/f6.ab", "ui/a700.ab",
                                 "ui/c700.ab", "ui/b0.ab"}));
    EXPECT_EQ(ResPool::GetAssetVoCount(), 9);
}

TEST_F(Scheduler, DependenciesAreQueuedFirstAndShareTheRequestsAttributes) {
    LoadManifest({{"ui/a.ab", {"ui/b.ab"}}, {"ui/b.ab", {"common.ab"}}, {"common.ab", {}}});
    for (const char* name : {"ui/a.ab", "ui/b.ab", "common.ab"}) WriteText(name);
    Handle got;
    AssetLoader::LoadAsset("UI/A", [&got](const Handle& vo) { got = vo; }, LoadType::KEEP, Priority::UI);
    RunUntilIdle();
    // The whole dependency chain of ui/a.ab is queued ahead of it, starting with its direct
    // dependency. So ui/b.ab is opened before common.ab, which it depends on itself. Three opens
    // fit in the six slots, so none of them waits for another.
    EXPECT_EQ(Opened(), (Strings{"ui/b.ab", "common.ab", "ui/a.ab"}));
    ASSERT_TRUE(got);
    for (const char* name : {"ui/a.ab", "ui/b.ab", "common.ab"}) {
        ASSERT_TRUE(Pooled(name));
        EXPECT_EQ(ResPool::GetAsset(name)->GetLoadType(), LoadType::KEEP) << name;
    }
}

TEST_F(Scheduler, AFailedOpenCallsEveryWaitersErrorAndNoCompletion) {
    engine::AssetBundle::SetAsyncFrames(2);
    std::vector<std::string> errors;
    int completions = 0;
    for (int i = 0; i < 2; ++i) {
        auto vo = LoaderVo::NewVo("ui/missing", [&](const Handle&) { ++completions; },
                                  [&errors](const std::string& name) { errors.push_back(name); });
        // Two separate records for one name share the open, and the failure has to reach the error
        // callback of both, each time with the full bundle name.
        MassLoader::AddToLoadDepends(vo, LoadType::DEFAULT, Priority::UI);
    }
    RunUntilIdle();
    EXPECT_EQ(errors, (Strings{"ui/missing.ab", "ui/missing.ab"}));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Logged(engine::LogType::Warning, "ab加载失败：ui/missing.ab"));
    EXPECT_FALSE(Pooled("ui/missing.ab"));

    // The scheduler goes on.
    WriteText("ui/missing.ab");
    // The failure is not remembered: once the file exists, a new request for the same name opens
    // it and completes.
    AssetLoader::LoadAsset("ui/missing", [&](const Handle&) { ++completions; });
    RunUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(Scheduler, ACompletionThatThrowsIsLoggedAndTheOtherWaitersStillRun) {
    WriteText("ui/login.ab");
    int ran = 0;
    // The throwing request comes first, so an exception that escaped its callback would keep the
    // second waiter from running.
    AssetLoader::LoadAsset("ui/login", [](const Handle&) { throw std::runtime_error("screen broke"); });
    AssetLoader::LoadAsset("ui/login", [&ran](const Handle&) { ++ran; });
    RunUntilIdle();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Logged(engine::LogType::Error, "screen broke"));
}

TEST_F(Scheduler, RecordsComeBackToTheirPool) {
    WriteText("ui/a.ab");
    const int32_t before = LoaderVo::pool.Count();
    AssetLoader::LoadAsset("ui/a", nullptr);
    AssetLoader::LoadAsset("ui/a", nullptr);
    // With no spares beforehand, two records are made and two come back. With one spare, one is
    // reused and one made, which again leaves two. With five, two are taken and returned, which
    // leaves five.
    RunUntilIdle();
    // Both taken from the spare records when there were some, and both given back.
    EXPECT_EQ(LoaderVo::pool.Count(), std::max(before, 2));
    // NewVo lower-cases the name and adds .ab where it is absent. An empty name gives a null
    // record and a logged error, so callers have to be ready for null.
    auto vo = LoaderVo::NewVo("UI/Some", nullptr, nullptr);
    EXPECT_EQ(vo->abName, "ui/some.ab");
    EXPECT_EQ(LoaderVo::NewVo("x.ab", nullptr, nullptr)->abName, "x.ab");
    EXPECT_FALSE(LoaderVo::NewVo("", nullptr, nullptr));
    EXPECT_TRUE(Logged(engine::LogType::Error, "资源名字为空字符串"));

    // At most 120 spares are kept, each cleared of what it pointed at.
    std::vector<std::shared_ptr<LoaderVo>> taken;
    for (int i = 0; i < LoaderVo::LOAD_VO_POOL_SIZE + 10; ++i) {
        // Holding the records in a vector keeps them out of the pool until the release loop, and
        // lets their fields be read after it. The ten beyond the limit are not kept as spares, but
        // they are cleared as well.
        taken.push_back(LoaderVo::NewVo("ui/n" + std::to_string(i), [](const Handle&) {}, [](const std::string&) {}));
        taken.back()->progress = [](float) {};
    }
    for (const auto& record : taken) record->Release();
    EXPECT_EQ(LoaderVo::pool.Count(), LoaderVo::LOAD_VO_POOL_SIZE);
    for (const auto& record : taken) {
        EXPECT_TRUE(record->abName.empty());
        EXPECT_FALSE(record->onComplete || record->onError || record->progress);
    }
}

TEST_F(Scheduler, AHandlePooledWhileItsFileOpensIsTheOneHandedOut) {
    WriteText("ui/late.ab");
    engine::AssetBundle::SetAsyncFrames(3);
    Handle got;
    AssetLoader::LoadAsset("ui/late", [&got](const Handle& vo) { got = vo; });
    auto early = std::make_shared<AssetVo>("ui/late.ab");
    // Pooled by hand during the three-frame open. The finished file must be bound to this handle,
    // since a second one for the same name would leave two owners of one bundle.
    ResPool::SetAsset(early);
    RunUntilIdle();
    EXPECT_EQ(got, early);
    EXPECT_FALSE(early->IsNil());  // the opened file went to the pooled handle
    EXPECT_EQ(ResPool::GetAssetVoCount(), 1);
    EXPECT_EQ(Qy::Loader::LoaderAb::GetRealAbName("ui/x"), "ui/x.ab");
    EXPECT_EQ(Qy::Loader::LoaderAb::GetRealAbName("ui/x.ab"), "ui/x.ab");
    // The suffix test is case-sensitive, and this function does not change case itself.
    EXPECT_EQ(Qy::Loader::LoaderAb::GetRealAbName("ui/x.AB"), "ui/x.AB.ab");
}

TEST_F(Scheduler, AForcedCollectionWaitsForTheLoadsAndHoldsNewOnesBack) {
    WriteText("ui/a.ab");
    WriteText("ui/b.ab");
    engine::AssetBundle::SetAsyncFrames(2);
    AssetLoader::LoadAsset("ui/a", nullptr);
    // A load is still in flight, so the collection is only marked as pending. It begins once that
    // load has finished, and the bundle just loaded stays pooled.
    ResPool::ForceGC();
    EXPECT_TRUE(ResPool::pendingForceGC);
    EXPECT_FALSE(ResPool::IsUnloadingAssets());

    ASSERT_TRUE(h.RunUntil([] { return ResPool::IsUnloadingAssets(); }));
    EXPECT_FALSE(ResPool::pendingForceGC);
    EXPECT_TRUE(Pooled("ui/a.ab"));
    AssetLoader::LoadAsset("ui/b", nullptr);
    EXPECT_EQ(Opened().size(), 1u);  // waits while the engine unloads
    ASSERT_TRUE(h.RunUntil([] { return !ResPool::IsUnloadingAssets(); }));
    RunUntilIdle();
    EXPECT_EQ(Opened(), (Strings{"ui/a.ab", "ui/b.ab"}));
}

TEST_F(Scheduler, DisposeForgetsWaitingRequestsButStartedOpensStillLand) {
    for (int i = 0; i < 7; ++i) WriteText("ui/n" + std::to_string(i) + ".ab");
    engine::AssetBundle::SetAsyncFrames(2);
    for (int i = 0; i < 7; ++i) AssetLoader::LoadAsset("ui/n" + std::to_string(i), nullptr);
    // Six opens have started and the seventh request is waiting. Dispose drops the seventh, while
    // the six still end up in the pool.
    MassLoader::Dispose();
    EXPECT_FALSE(MassLoader::HasActiveLoads());
    // The scheduler already reports itself idle, so RunUntilIdle would not wait for the opens.
    // Five frames are enough for opens that take two.
    h.Step(1.0f / 60, 5);
    EXPECT_EQ(Opened().size(), 6u);
    EXPECT_EQ(ResPool::GetAssetVoCount(), 6);
}

TEST_F(Scheduler, RemoteBundlesAreFetchedBeforeTheRequestIsQueued) {
    engine::testing::TempDir remote("vesk-remote");
    engine::testing::BundleFixture("ui/far.ab").AddText("far", "far away").WriteTo(remote.Path());
    WriteText("common.ab");
    LoadManifest({{"ui/far.ab", {"common.ab"}}, {"common.ab", {}}});
    std::vector<std::string> fetched;
    std::vector<std::function<void()>> pending;
    Qy::Loader::RemoteResHook::Install(
        {[](const std::string& name) { return name == "ui/far.ab"; }, nullptr,
         [&](const std::string& name, int32_t, Qy::Loader::RemoteResHook::Complete complete) {
             fetched.push_back(name);
             // The download is held back here until the test runs it, so the state before it
             // arrives can be checked. The path is built now and stored by value, because name is
             // only a reference to the caller's string.
             pending.push_back([path = (remote.Path() / name).string(), complete] {
                 complete(engine::AssetBundle::LoadFromFile(path));
             });
         }});
    std::vector<float> progress;
    Handle got;
    auto vo = LoaderVo::NewVo("ui/far", [&got](const Handle& h) { got = h; }, nullptr);
    vo->progress = [&progress](float p) { progress.push_back(p); };
    MassLoader::AddToLoadDepends(vo, LoadType::DEFAULT, Priority::UI);
    EXPECT_EQ(fetched, Strings{"ui/far.ab"});
    EXPECT_TRUE(Opened().empty());  // nothing is queued before the download is in
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    RunUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->LoadAsset("far")->Name(), "far");
    EXPECT_EQ(Opened(), Strings{"common.ab"});  // the fetched bundle is bound, not opened again
    // Two bundles make up this request, so the first to finish reports 1/2 and the second 2/2.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
}

}  // namespace
