/*
 * Checks that a CTexture keeps the picture it shows, its load callback and the reference count of
 * its bundle in step when its path or its enabled state changes, also while a load is still
 * running. The tests change the component, let RunUntilIdle finish the loads, and then compare
 * what was requested, heard, shown and counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/testing/TestImages.h"
#include "ui/Core/CTexture.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using Strings = std::vector<std::string>;

// Textures "bg_a" (4 x 2) and "bg_b" (8 x 4) in their bundles, and a CTexture that writes down the
// results its load callback hears.
class Textures : public uitest::UiLoaderWorld {
protected:
    void SetUp() override {
        UiLoaderWorld::SetUp();
        Write(engine::testing::BundleFixture("ui/textures/bg_a.ab")
                  .AddTexture("bg_a", engine::testing::EncodePng(4, 2, {10, 20, 30, 255})));
        Write(engine::testing::BundleFixture("ui/textures/bg_b.ab")
                  .AddTexture("bg_b", engine::testing::EncodePng(8, 4, {40, 50, 60, 255})));
        texture = uitest::Child(rootRect->GetGameObject(), "Picture")->AddComponent<CTexture>();
        // Records the resName of the result, which is the bundle's path and not the texture's
        // name. The expectations on heard therefore read "ui/textures/bg_a.ab" where those on
        // Shown() read "bg_a".
        texture->SetLoadCompleteBack([this](const std::shared_ptr<ItemVo>& vo) { heard.push_back(vo->resName); });
    }

    // Gives -1 for a bundle that is not in the pool, so an expected 0 also proves that the bundle
    // is still pooled, merely without a holder.
    int32_t RefCount(const std::string& bundle) const {
        const auto vo = Pooled(bundle);
        return vo ? vo->RefCount() : -1;
    }
    std::string Shown() const { return texture->GetTexture() ? texture->GetTexture()->Name() : ""; }

    CTexture* texture = nullptr;
    Strings heard;
};

TEST_F(Textures, AResultForAnEarlierPathIsDroppedAndHoldsNoReference) {
    texture->SetPath("bg_a");
    texture->SetPath("bg_b");
    RunUntilIdle();
    // The second path does not cancel the first load. Both run, and the earlier result is
    // discarded on arrival, before the callback hears it.
    EXPECT_EQ(textureLoads, (Strings{"bg_a", "bg_b"}));
    EXPECT_EQ(heard, (Strings{"ui/textures/bg_b.ab"}));
    EXPECT_EQ(Shown(), "bg_b");
    EXPECT_EQ(texture->Size(), (engine::Vector2{8, 4})) << "snapped to the texture";
    EXPECT_EQ(RefCount("ui/textures/bg_a.ab"), 0);
    EXPECT_EQ(RefCount("ui/textures/bg_b.ab"), 1);
}

TEST_F(Textures, AnInactiveTextureHearsItsResultButShowsItOnlyOnceEnabled) {
    texture->GetGameObject()->SetActive(false);
    texture->SetPath("bg_a");
    RunUntilIdle();
    EXPECT_EQ(heard, (Strings{"ui/textures/bg_a.ab"}));
    EXPECT_EQ(Shown(), "");
    // Hearing a result takes no reference; the count rises when the texture is shown.
    EXPECT_EQ(RefCount("ui/textures/bg_a.ab"), 0);

    texture->GetGameObject()->SetActive(true);  // enabling loads the path again
    RunUntilIdle();
    EXPECT_EQ(Shown(), "bg_a");
    EXPECT_EQ(RefCount("ui/textures/bg_a.ab"), 1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Textures, TwoLoadsOfOnePathInFlightLeaveOneReferenceSoTheBundleIsSweptOnceDisabled) {
    texture->SetPath("bg_a");
    // Enabling requests the path again while the first load is still in flight, so two results
    // arrive for the same path. Were a reference kept for both, the count would stay at 1 after
    // the disable below and the bundle would remain in the pool.
    texture->SetEnabled(false);
    texture->SetEnabled(true);
    RunUntilIdle();
    ASSERT_EQ(textureLoads, (Strings{"bg_a", "bg_a"}));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(Shown(), "bg_a");
    EXPECT_EQ(RefCount("ui/textures/bg_a.ab"), 1);

    texture->SetEnabled(false);
    // Checked without running a frame: disabling releases the reference at once, while the removal
    // from the pool takes further frames.
    EXPECT_EQ(RefCount("ui/textures/bg_a.ab"), 0);
    ASSERT_TRUE(h.RunUntil([] { return Qy::Loader::ResPool::GetAssetVoCount() == 0; }, 2000,
                           engine::testing::kWallClockCap, 0.25f))
        << "nothing holds the bundle: the sweep takes it";
}

TEST_F(Textures, AnEmptiedPathGivesTheHandleBackAndDropsTheResultOnItsWay) {
    texture->SetPath("bg_a");
    RunUntilIdle();
    ASSERT_EQ(RefCount("ui/textures/bg_a.ab"), 1);
    // Emptying the path clears the picture and releases the reference within the call, so no frame
    // is run before the checks.
    texture->SetPath("");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(RefCount("ui/textures/bg_a.ab"), 0);

    texture->SetPath("bg_b");
    texture->SetPath("");
    RunUntilIdle();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(RefCount("ui/textures/bg_b.ab"), 0);
    // Still the one entry from the first half: the dropped bg_b result did not reach the callback.
    EXPECT_EQ(heard, (Strings{"ui/textures/bg_a.ab"}));
}

}  // namespace
