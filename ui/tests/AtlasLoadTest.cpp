#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "ui/Core/CAtlas.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/SpriteScriptTypes.h"
#include "ui/tests/AtlasBundles.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using Strings = std::vector<std::string>;

// The atlas templates "UI/icon/Templates/icon" (sprites "item.1001", 10 x 20, and "item.1002") and
// "UI/bag/Templates/bag" (sprite "sword", 30 x 12), each a CAtlas over the sprites of a picture of
// its bundle, as bundletool writes them.
class AtlasLoads : public uitest::UiLoaderWorld {
protected:
    void SetUp() override {
        UiLoaderWorld::SetUp();
        Qy::RegisterSpriteScriptTypes(engine::reflect::Registry::Global());
        WriteAtlas("icon", {{"item.1001", {0, 0, 10, 20}}, {"item.1002", {10, 0, 20, 20}}});
        WriteAtlas("bag", {{"sword", {0, 0, 30, 12}}});
        sprite = uitest::Child(rootRect->GetGameObject(), "Sprite")->AddComponent<CSprite>();
    }

    void WriteAtlas(const std::string& atlas, const std::vector<uitest::SpriteCut>& cuts) {
        Write(uitest::AtlasBundle(atlas, cuts));
    }

    std::string Shown() const { return sprite->GetSprite() ? sprite->GetSprite()->Name() : ""; }
    std::string AtlasName() const { return sprite->Atlas() ? sprite->Atlas()->GetGameObject()->Name() : ""; }
    static int32_t RefCount(const std::string& bundle) {
        const auto vo = Pooled(bundle);
        return vo ? vo->RefCount() : -1;
    }

    CSprite* sprite = nullptr;
};

TEST_F(AtlasLoads, APathLoadsItsAtlasTemplateOnceAndShowsTheSpriteAfterTheFirstDot) {
    sprite->SetPath("icon.item.1001");
    sprite->SetPath("icon.item.1001");
    RunUntilIdle();
    EXPECT_EQ(templateLoads, (Strings{"UI/icon/Templates/icon"}));
    EXPECT_EQ(AtlasName(), "icon");
    EXPECT_EQ(Shown(), "item.1001");
    EXPECT_EQ(sprite->Size(), (engine::Vector2{10, 20})) << "the atlas's arrival is not the first assignment";

    sprite->SetPath("icon.item.1002");
    EXPECT_EQ(templateLoads.size(), 1u) << "the atlas in use";
    EXPECT_EQ(Shown(), "item.1002");

    sprite->SetPath("bag");
    RunUntilIdle();
    EXPECT_EQ(templateLoads.back(), "UI/bag/Templates/bag");
    EXPECT_EQ(AtlasName(), "bag");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(sprite->SpriteName(), "");
    EXPECT_EQ(sprite->Path(), "bag") << "a path without a sprite stays as set";
    sprite->SetPath("");
    EXPECT_EQ(templateLoads.size(), 2u);
    // The handles stay for the process.
    EXPECT_EQ(RefCount("ui/icon/templates/icon.ab"), 1);
    EXPECT_EQ(RefCount("ui/bag/templates/bag.ab"), 1);
}

TEST_F(AtlasLoads, AnEarlierAtlasFinishingLastDoesNotReplaceTheOneThePathNames) {
    auto* other = uitest::Child(rootRect->GetGameObject(), "Other")->AddComponent<CSprite>();
    other->SetPath("bag.sword");
    RunUntilIdle();
    ASSERT_TRUE(Pooled("ui/bag/templates/bag.ab"));

    sprite->SetPath("icon.item.1001");  // loads
    sprite->SetPath("bag.sword");       // pooled: completes at once
    EXPECT_EQ(AtlasName(), "bag");
    RunUntilIdle();
    EXPECT_EQ(AtlasName(), "bag");
    EXPECT_EQ(Shown(), "sword");
    EXPECT_EQ(RefCount("ui/icon/templates/icon.ab"), 0) << "the dropped result took no reference";
    EXPECT_EQ(RefCount("ui/bag/templates/bag.ab"), 2);
}

}  // namespace
