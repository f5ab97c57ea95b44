#include <gtest/gtest.h>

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
    EXPECT_EQ(d->releaseTime, 0);

    h.Step(0.5f);
    a->SubCount();
    EXPECT_EQ(a->RefCount(), 0);
    EXPECT_EQ(b->RefCount(), 0);
    EXPECT_EQ(d->RefCount(), 0);
    for (const auto& vo : {a, b, d}) EXPECT_FLOAT_EQ(vo->releaseTime, Now()) << vo->url;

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
    EXPECT_FLOAT_EQ(a->releaseTime, Now() + 10);
    EXPECT_FLOAT_EQ(b->releaseTime, Now() + 10);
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
        all.back()->releaseTime = Now() + 10;  // not due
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
            all[i]->releaseTime = Now() - 6;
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
    swept->releaseTime = Now() - 6;
    ResPool::pool.Set("ui/other.ab", swept);
    ResPool::CheckGC();
    EXPECT_EQ(ResPool::GetAsset("ui/real.ab"), keep);
    EXPECT_FALSE(Pooled("ui/other.ab"));
}

TEST_F(Pool, KindComesFromTheFirstMatchingPrefix) {
    const std::vector<std::pair<std::string, ResType>> cases = {
        {"UI/Login.ab", ResType::UI},        {"units/hero.ab", ResType::UNIT},
        {"Effects/fire.ab", ResType::EFFECT}, {"maps/m1.ab", ResType::MAP},
        {"luascript64/lua.ab", ResType::LUASCRIPT}, {"audio/bgm.ab", ResType::AUDIO},
        {"json/cfg.ab", ResType::JSON},       {"fonts/main.ab", ResType::FONT},
        {"shaders/shader.ab", ResType::SHADER}, {"other/x.ab", ResType::OTHER},
        {"masp/qym/1.ab", ResType::UNKNOWN},  {"", ResType::UNKNOWN},
    };
    for (const auto& [url, kind] : cases) {
        AssetVo vo(url);
        EXPECT_EQ(vo.resType, kind) << url;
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
    auto bundle = engine::AssetBundle::LoadFromFile(Write(engine::testing::BundleFixture("ui/panel.ab").AddTemplate("Panel", tree)));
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
    EXPECT_TRUE(vo->GetInstance());  // the cached template still instantiates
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
