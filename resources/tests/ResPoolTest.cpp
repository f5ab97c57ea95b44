#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ResWorld.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestImages.h"

namespace {

using Qy::Loader::AssetVo;
using Qy::Loader::LoadType;
using Qy::Loader::ResPool;
using Qy::Loader::ResType;
using restest::ResWorld;

using Pool = ResWorld;

TEST_F(Pool, CountsFollowEveryDependencyChainAndReturnToZero) {
    LoadManifest({{"a.ab", {"b.ab"}}, {"b.ab", {"d.ab"}}, {"d.ab", {}}});
    auto a = Bind("a.ab");
    auto b = Bind("b.ab");
    auto d = Bind("d.ab");

    a->AddCount();
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(b->RefCount(), 1);
    EXPECT_EQ(d->RefCount(), 2);  // once as A's dependency, once more as B's
    EXPECT_EQ(d->ReleaseTime(), 0);

    h.Step(0.5f);
    a->SubCount();
    EXPECT_EQ(a->RefCount(), 0);
    EXPECT_EQ(b->RefCount(), 0);
    EXPECT_EQ(d->RefCount(), 0);
    for (const auto& vo : {a, b, d}) EXPECT_FLOAT_EQ(vo->ReleaseTime(), Now()) << vo->url;

    // A script may give back more than it took: the count goes negative and the dependencies stay at 0.
    a->SubCount();
    EXPECT_EQ(a->RefCount(), -1);
    EXPECT_EQ(d->RefCount(), 0);
    a->Release();
    EXPECT_EQ(a->RefCount(), -1);
}

TEST_F(Pool, CleanRefDropsEveryReferenceAlongTheDependencies) {
    LoadManifest({{"a.ab", {"b.ab"}}, {"b.ab", {}}});
    auto a = Bind("a.ab");
    auto b = Bind("b.ab");
    a->AddCount();
    a->AddCount();
    h.Step(1.0f);
    ResPool::ClearAllRef();
    EXPECT_EQ(a->RefCount(), 0);
    EXPECT_EQ(b->RefCount(), 0);
    EXPECT_FLOAT_EQ(a->ReleaseTime(), Now() + 10);
    EXPECT_FLOAT_EQ(b->ReleaseTime(), Now() + 10);
}

TEST_F(Pool, NamesDifferingInCaseShareOneEntryAndTheFirstStays) {
    auto first = std::make_shared<AssetVo>("UI/X.ab");
    auto second = std::make_shared<AssetVo>("ui/x.ab");
    ResPool::SetAsset(first);
    ResPool::SetAsset(second);
    EXPECT_EQ(ResPool::GetAssetVoCount(), 1);
    EXPECT_EQ(ResPool::GetAsset("ui/X.AB"), first);
    EXPECT_EQ(first->url, "UI/X.ab");  // the handle keeps the spelling it was given
    ResPool::DestroyAsset("Ui/x.Ab");
    EXPECT_EQ(ResPool::GetAssetVoCount(), 0);
}

// Removals one by one and by sweeps, some leaving holes in the pool and some closing them up: what is left keeps its
// insertion order and every name stays found in any case, however the removals fell.
TEST_F(Pool, OrderAndLookupsSurviveRemovalsAndSweepsOfEveryShape) {
    h.Step(10.0f);  // so that a release time 6 s back is after start-up
    constexpr int kHandles = 200;
    const auto name = [](int i) { return "UI/Order/H" + std::to_string(i) + ".ab"; };
    std::vector<std::shared_ptr<AssetVo>> all;
    for (int i = 0; i < kHandles; ++i) {
        all.push_back(std::make_shared<AssetVo>(name(i)));
        all.back()->SetReleaseTimeAt(Now() + 10);  // not due
        ResPool::SetAsset(all.back());
    }
    std::vector<bool> gone(kHandles, false);
    const auto expectPool = [&](const std::string& step) {
        std::vector<std::shared_ptr<AssetVo>> left;
        for (int i = 0; i < kHandles; ++i) {
            if (!gone[i]) left.push_back(all[i]);
            EXPECT_EQ(ResPool::GetAsset(engine::ToLowerAscii(name(i))), gone[i] ? nullptr : all[i]) << step << " " << i;
        }
        EXPECT_EQ(ResPool::GetAssetVoList(), left) << step;
        EXPECT_EQ(ResPool::GetAssetVoCount(), static_cast<int32_t>(left.size())) << step;
    };
    const auto destroyEach = [&](int residue) {
        for (int i = residue; i < kHandles; i += 5) {
            ResPool::DestroyAsset(name(i));
            gone[i] = true;
        }
    };
    const auto sweepEach = [&](int residue) {
        for (int i = residue; i < kHandles; i += 5) {
            all[i]->SetReleaseTimeAt(Now() - 6);
            gone[i] = true;
        }
        ResPool::CheckGC();
    };

    destroyEach(0);  // a fifth out, one at a time
    expectPool("destroyed a fifth");
    sweepEach(1);  // a second fifth in one sweep: the holes stay
    expectPool("swept a fifth");
    sweepEach(2);  // a third: now most of the pool is holes
    expectPool("swept another fifth");
    destroyEach(3);
    destroyEach(4);
    expectPool("destroyed the rest");

    // A name that went is stored again at the end.
    auto again = std::make_shared<AssetVo>(name(7));
    ResPool::SetAsset(again);
    auto later = std::make_shared<AssetVo>(name(3));
    ResPool::SetAsset(later);
    EXPECT_EQ(ResPool::GetAssetVoList(), (std::vector<std::shared_ptr<AssetVo>>{again, later}));
    EXPECT_EQ(ResPool::GetAsset("ui/order/h7.AB"), again);
}

// A script may store a handle under a name other than its own: the sweep and the re-login clear take out the entry
// the handle is stored under, never the one its url would name.
TEST_F(Pool, AHandleStoredUnderAnotherNameGoesByThatName) {
    h.Step(10.0f);
    auto keep = Bind("ui/real.ab", LoadType::KEEP);
    auto alias = std::make_shared<AssetVo>("ui/real.ab");
    ResPool::pool.Set("ui/alias.ab", alias);
    ResPool::ClearAssetByReload();
    EXPECT_EQ(ResPool::GetAsset("ui/real.ab"), keep);
    EXPECT_FALSE(Pooled("ui/alias.ab"));
    EXPECT_FALSE(keep->IsNil());

    auto swept = std::make_shared<AssetVo>("ui/real.ab");
    swept->SetReleaseTimeAt(Now() - 6);
    ResPool::pool.Set("ui/other.ab", swept);
    ResPool::CheckGC();
    EXPECT_EQ(ResPool::GetAsset("ui/real.ab"), keep);
    EXPECT_FALSE(Pooled("ui/other.ab"));
}

// A large pool with a handful due, each made due another way (its release time written, its last reference given
// back, a KEEP handle made DEFAULT, a map's shorter age, a handle stored again under its name): the sweep destroys
// exactly those, and every other handle stays where it was, untouched.
TEST_F(Pool, ASweepOfALargePoolTakesOnlyTheDueHandles) {
    h.Step(10.0f);
    constexpr int kHandles = 100'000;
    const auto name = [](int i) { return "ui/large/h" + std::to_string(i) + ".ab"; };
    std::vector<std::shared_ptr<AssetVo>> all;
    all.reserve(kHandles);
    for (int i = 0; i < kHandles; ++i) {
        all.push_back(std::make_shared<AssetVo>(i == 40'000 ? "maps/large/m.ab" : name(i)));
        ResPool::pool.Set(engine::ToLowerAscii(all.back()->url), all.back());
        all.back()->SetReleaseTimeAt(Now() + 10);
    }
    // Made due and then not again: none of these may go.
    all[10]->SetReleaseTimeAt(Now() - 6);
    all[10]->AddCount();
    all[20]->SetReleaseTimeAt(Now() - 6);
    all[20]->SetLoadType(LoadType::KEEP);
    all[30]->SetReleaseTimeAt(Now() - 6);
    all[30]->SetReleaseTimeAt(Now() + 1);

    std::vector<int> due = {7, 99'999, 50'000, 40'000, 61'000, 3};
    all[7]->SetReleaseTimeAt(Now() - 6);
    all[99'999]->AddCount();
    all[99'999]->SetReleaseTimeAt(Now() - 6);  // written while referenced: not due until released
    all[99'999]->Release();                    // keeps the earlier release time
    all[50'000]->SetLoadType(LoadType::KEEP);
    all[50'000]->SetReleaseTimeAt(Now() - 6);
    all[50'000]->SetLoadType(LoadType::DEFAULT);
    all[40'000]->SetReleaseTimeAt(Now() - 4);  // a map: 3 s is enough
    all[41'000]->SetReleaseTimeAt(Now() - 4);  // not a map: 4 s is not
    auto replacement = std::make_shared<AssetVo>(name(61'000));
    replacement->SetReleaseTimeAt(Now() - 6);
    ResPool::pool.Set(name(61'000), replacement);  // the old handle leaves the table, the new one is due
    all[61'000]->SetReleaseTimeAt(Now() - 60);     // out of the table: nothing of the table's follows it any more
    all[3]->SetReleaseTimeAt(Now() - 5.5f);

    ResPool::CheckGC();
    EXPECT_EQ(ResPool::GetAssetVoCount(), kHandles - static_cast<int>(due.size()));
    std::sort(due.begin(), due.end());
    std::vector<std::shared_ptr<AssetVo>> left;
    for (int i = 0; i < kHandles; ++i) {
        const bool gone = std::binary_search(due.begin(), due.end(), i);
        if (!gone) left.push_back(all[i]);
        if (i == 61'000) continue;
        EXPECT_EQ(all[i]->unloaded, gone ? 1 : 0) << i;
        if (!gone && all[i]->unloaded != 0) break;
    }
    EXPECT_EQ(replacement->unloaded, 1);
    EXPECT_EQ(all[61'000]->unloaded, 0);
    EXPECT_EQ(ResPool::GetAssetVoList(), left);
    EXPECT_EQ(ResPool::GetAsset(name(20)), all[20]);
    EXPECT_FALSE(Pooled(name(61'000)));

    // Once the rest come of age they go in one sweep, in pool order; the KEEP one and the referenced one stay.
    h.Step(20.0f);
    ResPool::CheckGC();
    EXPECT_EQ(ResPool::GetAssetVoList(), (std::vector<std::shared_ptr<AssetVo>>{all[10], all[20]}));

    // A swept handle is tied to the table no more: stored again, the queue follows it and the next sweep takes it.
    const size_t queued = ResPool::pool.QueuedCount();
    ResPool::SetAsset(all[7]);
    all[7]->SetReleaseTimeAt(Now() - 6);
    EXPECT_GT(ResPool::pool.QueuedCount(), queued);
    ResPool::CheckGC();
    EXPECT_EQ(ResPool::GetAssetVoList(), (std::vector<std::shared_ptr<AssetVo>>{all[10], all[20]}));
}

// The queue follows each handle's changes without growing with them, and a sweep agrees with IsTimeOutRelease at
// the edge of every age, where the float test rounds.
TEST_F(Pool, TheSweepQueueAgreesWithTheDueTestAndStaysSmall) {
    h.Step(1000.0f);
    const float now = Now();
    std::vector<std::shared_ptr<AssetVo>> all;
    std::vector<bool> due;
    for (int i = 0; i < 400; ++i) {
        auto vo = std::make_shared<AssetVo>(i % 2 ? "maps/edge/m" + std::to_string(i) + ".ab"
                                                  : "ui/edge/u" + std::to_string(i) + ".ab");
        ResPool::SetAsset(vo);
        // A few floats either side of the age, and some far off.
        float at = now - static_cast<float>(vo->GetOutTime());
        for (int step = 0; step < i % 9; ++step) at = std::nextafter(at, i % 4 < 2 ? 0.0f : 1e9f);
        if (i % 50 == 0) at = i % 100 ? 1e30f : 1e-30f;
        vo->SetReleaseTimeAt(at);
        all.push_back(vo);
        due.push_back(vo->IsTimeOutRelease(now));
    }
    for (int round = 0; round < 1000; ++round) {
        all[0]->AddCount();
        all[0]->Release();
        all[0]->SetReleaseTimeAt(all[0]->ReleaseTime());
        all[1]->SetReleaseTimeAt(now + static_cast<float>(round));
    }
    all[1]->SetReleaseTimeAt(now - 100);
    due[0] = all[0]->IsTimeOutRelease(now);
    due[1] = true;
    EXPECT_LT(ResPool::pool.QueuedCount(), 2 * all.size() + 100);

    ResPool::CheckGC();
    size_t kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(Pooled(engine::ToLowerAscii(all[i]->url)), !due[i]) << i << " released at " << all[i]->ReleaseTime();
        kept += !due[i];
    }
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, all.size());
}

TEST_F(Pool, KindComesFromTheFirstMatchingPrefix) {
    const std::vector<std::pair<std::string, ResType>> cases = {
        {"UI/Login.ab", ResType::UI},
        {"units/hero.ab", ResType::UNIT},
        {"Effects/fire.ab", ResType::EFFECT},
        {"maps/m1.ab", ResType::MAP},
        {"luascript64/lua.ab", ResType::LUASCRIPT},
        {"audio/bgm.ab", ResType::AUDIO},
        {"json/cfg.ab", ResType::JSON},
        {"fonts/main.ab", ResType::FONT},
        {"shaders/shader.ab", ResType::SHADER},
        {"other/x.ab", ResType::OTHER},
        {"masp/qym/1.ab", ResType::UNKNOWN},
        {"", ResType::UNKNOWN},
    };
    for (const auto& [url, kind] : cases) {
        AssetVo vo(url);
        EXPECT_EQ(vo.GetResType(), kind) << url;
        EXPECT_EQ(vo.isLua, kind == ResType::LUASCRIPT) << url;
    }
    EXPECT_EQ(AssetVo("ui/veskui/templates/ctree.ab").MainAssetName(), "ctree");
    EXPECT_EQ(AssetVo("a.b.ab").MainAssetName(), "a.b");
    EXPECT_EQ(AssetVo("").MainAssetName(), "");
}

// Each handle's age counts from its release time: a bound, unreferenced handle from binding + 10 (so 15 s, maps
// 13 s), a handle whose last reference went back from that moment (5 s, maps 3 s). The sweep runs every 10 s.
TEST_F(Pool, SweepDestroysEachHandleAtTheFirstSweepPastItsAge) {
    constexpr float dt = 0.25f;
    const auto sweepOnce = [&] {
        const float before = ResPool::lastTime;
        ASSERT_TRUE(h.RunUntil([&] { return ResPool::lastTime != before; }, 1000, engine::testing::kWallClockCap, dt));
    };
    Bind("ui/anchor.ab", LoadType::KEEP);  // registers the sweep
    sweepOnce();
    const float s0 = ResPool::lastTime;
    h.RunUntil([&] { return Now() >= s0 + 7; }, 1000, engine::testing::kWallClockCap, dt);

    struct Case {
        std::string name;
        LoadType type;
        float age;  // from the moment recorded below
        float since = 0;
    };
    std::vector<Case> cases = {
        {"maps/bound.ab", LoadType::DEFAULT, 13},
        {"ui/bound.ab", LoadType::DEFAULT, 15},
        {"ui/keep.ab", LoadType::KEEP, 1e9f},
    };
    for (Case& c : cases) {
        Bind(c.name, c.type);
        c.since = Now();
    }
    // Referenced, then given back a little later.
    auto held = Bind("ui/held.ab");
    auto heldMap = Bind("maps/held.ab");
    held->AddCount();
    heldMap->AddCount();
    h.RunUntil([&] { return Now() >= s0 + 14; }, 1000, engine::testing::kWallClockCap, dt);
    held->Release();
    cases.push_back({"ui/held.ab", LoadType::DEFAULT, 5, Now()});
    h.RunUntil([&] { return Now() >= s0 + 16.5f; }, 1000, engine::testing::kWallClockCap, dt);
    heldMap->Release();
    cases.push_back({"maps/held.ab", LoadType::DEFAULT, 3, Now()});

    bool sawMapGoneBeforeUi = false;
    for (int sweep = 0; sweep < 4; ++sweep) {
        sweepOnce();
        const float s = ResPool::lastTime;
        for (const Case& c : cases) {
            EXPECT_EQ(Pooled(c.name), s - c.since < c.age) << c.name << " at the sweep " << s - c.since << " s on";
        }
        if (!Pooled("maps/bound.ab") && Pooled("ui/bound.ab")) sawMapGoneBeforeUi = true;
    }
    EXPECT_TRUE(sawMapGoneBeforeUi);
    EXPECT_TRUE(Pooled("ui/keep.ab"));
    EXPECT_TRUE(Pooled("ui/anchor.ab"));
}

TEST_F(Pool, InstantiatedHandleClosesItsFileOnLastReleaseAndStaysUntilSwept) {
    const nlohmann::ordered_json tree = {{"name", "Panel"}};
    auto bundle = engine::AssetBundle::LoadFromFile(
        Write(engine::testing::BundleFixture("ui/panel.ab").AddTemplate("Panel", tree)));
    ASSERT_TRUE(bundle);
    auto vo = std::make_shared<AssetVo>("ui/panel.ab");
    vo->BindAssetBundle(bundle);
    ResPool::SetAsset(vo);

    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* placed = vo->GetInstanceParent(parent->GetTransform(), false);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_FALSE(vo->isGetIns);
    vo->Release();
    EXPECT_FALSE(vo->IsNil());  // placed under a parent: the file stays until the sweep

    engine::GameObject* instance = vo->GetInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Name(), "Panel(Clone)");
    EXPECT_TRUE(vo->isGetIns);
    EXPECT_EQ(vo->RefCount(), 1);
    vo->Release();
    EXPECT_TRUE(vo->IsNil());
    EXPECT_EQ(vo->unloaded, 1);
    EXPECT_FALSE(vo->isGetIns);
    EXPECT_TRUE(Pooled("ui/panel.ab"));
    EXPECT_TRUE(engine::Ref<engine::GameObject>(instance));  // instances outlive the file
    EXPECT_TRUE(vo->GetInstance());                          // the cached template still instantiates
}

TEST_F(Pool, ReloadClearKeepsKeepHandlesAndClearAllEmptiesThePool) {
    Bind("shaders/shader.ab", LoadType::KEEP);
    auto ui = Bind("ui/a.ab");
    Bind("maps/m.ab");
    ui->AddCount();
    ResPool::ClearAssetByReload();
    EXPECT_EQ(ResPool::GetAssetVoCount(), 1);
    EXPECT_TRUE(Pooled("shaders/shader.ab"));
    EXPECT_TRUE(ui->IsNil());
    EXPECT_EQ(ui->RefCount(), 0);

    ResPool::ClearAllAsset();
    EXPECT_EQ(ResPool::GetAssetVoCount(), 0);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

// The explicit unloads close files but keep the handles; ReleaseVo gives back at most what was taken.
TEST_F(Pool, ExplicitUnloadsCloseFilesAndKeepTheHandles) {
    auto ui = Bind("ui/a.ab");
    auto lua = Bind("luascript64/lua.ab");
    auto map = Bind("maps/m.ab");
    ResPool::UnloadAsset("ui/a.ab");  // never instantiated: stays open
    EXPECT_FALSE(ui->IsNil());
    ui->isGetIns = true;
    lua->isGetIns = true;
    ResPool::UnloadAsset("UI/A.ab");
    ResPool::UnloadAsset("luascript64/lua.ab");  // script bundles stay open
    ResPool::UnloadAsset("missing.ab");
    EXPECT_TRUE(ui->IsNil());
    EXPECT_EQ(ui->unloaded, 1);
    EXPECT_FALSE(lua->IsNil());

    ResPool::UnloadAssetByType(ResType::MAP);
    EXPECT_TRUE(map->IsNil());
    EXPECT_FALSE(lua->IsNil());
    EXPECT_EQ(ResPool::GetAssetVoCount(), 3);

    lua->AddCount();
    ResPool::ReleaseVo("LUASCRIPT64/lua.ab");
    ResPool::ReleaseVo("luascript64/lua.ab");
    ResPool::ReleaseVo("missing.ab");
    EXPECT_EQ(lua->RefCount(), 0);
    EXPECT_EQ(ResPool::GetAssetVoList(), (std::vector<std::shared_ptr<AssetVo>>{ui, lua, map}));  // pool order
}

TEST_F(Pool, NamedLookupsIndexTheWholeBundleAndCountNothing) {
    auto bundle = engine::AssetBundle::LoadFromFile(
        Write(engine::testing::BundleFixture("shaders/shader.ab")
                  .AddShader("Default", {{"name", "UI/Default"}, {"properties", nlohmann::ordered_json::array()}})
                  .AddText("Notes", "n")
                  .AddTexture("Icon", engine::testing::EncodePng(1, 1, {1, 2, 3, 4}))));
    ASSERT_TRUE(bundle);
    auto vo = std::make_shared<AssetVo>("shaders/shader.ab");
    vo->BindAssetBundle(bundle);
    ResPool::SetAsset(vo);

    ASSERT_TRUE(vo->GetShader("ui/default"));  // the index goes by the objects' own names, ignoring case
    EXPECT_FALSE(vo->GetShader("Notes"));      // not a shader
    EXPECT_TRUE(vo->GetAsset("NOTES"));
    EXPECT_FALSE(vo->GetAsset("missing"));
    EXPECT_EQ(vo->RefCount(), 0);
    EXPECT_TRUE(vo->GetObject<engine::Texture2D>("icon"));
    EXPECT_EQ(vo->RefCount(), 1);
    EXPECT_FALSE(vo->GetObject<engine::Texture2D>("Notes"));
    EXPECT_EQ(vo->RefCount(), 1);
}

}  // namespace
