/*
 * Checks how labels adjust their line spacing and report their size, and how a sprite animation
 * picks, orders and plays frames from an atlas. Both fixtures create their objects inactive, so
 * what is set beforehand is in place when the components wake. The label tests switch a static
 * flag and the engine's playing state around that moment, while the animation tests step time and
 * read the name of the sprite shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Sprite.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CAtlas.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CSpriteAnimation.h"
#include "ui/Core/SpriteScriptTypes.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Strings = std::vector<std::string>;

class Labels : public uitest::UiWorld {
protected:
    // Clones find the label's members in the registry templates use.
    Labels() { Qy::RegisterSpriteScriptTypes(engine::reflect::Registry::Global()); }
    // The flag is static and outlives the fixture, so it is cleared here even when an assertion
    // ends a test early.
    ~Labels() override { VeskUIAgent::isFanTi = false; }

    // A label that wakes with the given line spacing.
    CLabel* Wake(float spacing) {
        GameObject* go = uitest::Child(rootRect->GetGameObject(), "Label");
        // The spacing has to be set before the label wakes, since waking is when it may be shrunk.
        go->SetActive(false);
        auto* label = go->AddComponent<CLabel>();
        label->SetLineSpacing(spacing);
        go->SetActive(true);
        return label;
    }
};

TEST_F(Labels, TraditionalChineseShrinksTheLineSpacingOnceWhilePlaying) {
    VeskUIAgent::isFanTi = true;
    CLabel* label = Wake(1.5f);
    // 0.99 is 0.66 of 1.5. Shrinking the clone again would leave about 0.65, which is what its
    // check below rules out.
    EXPECT_FLOAT_EQ(label->LineSpacing(), 0.99f);
    EXPECT_TRUE(label->isChangeSpaceLine);
    auto* clone = GameObject::Instantiate(label);
    ASSERT_TRUE(clone);
    EXPECT_FLOAT_EQ(clone->LineSpacing(), 0.99f) << "a clone of a shrunk label keeps its spacing";

    // Each condition is dropped in turn: first the flag without playing, then playing without the
    // flag. Either alone leaves 1.5.
    h.GetEngine().GetFacts().isPlaying = false;
    EXPECT_FLOAT_EQ(Wake(1.5f)->LineSpacing(), 1.5f);
    h.GetEngine().GetFacts().isPlaying = true;
    VeskUIAgent::isFanTi = false;
    EXPECT_FLOAT_EQ(Wake(1.5f)->LineSpacing(), 1.5f);
}

TEST_F(Labels, ItReportsItsSizeWhenItsVerticesChange) {
    CLabel* label = Wake(1);
    label->SetSize({80, 20});
    std::vector<Vector2> sizes;
    label->AddSizeChange([&sizes](const Vector2& size) { sizes.push_back(size); });
    label->SetText("hello");
    // How many reports a text change causes is left open; only the last size counts.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), (Vector2{80, 20}));
    const size_t heard = sizes.size();
    label->RemoveSizeChange();
    label->SetText("bye");
    EXPECT_EQ(sizes.size(), heard);
}

// A sprite beside an animation, over an atlas with "a" and three "run_" frames of different widths.
class Animations : public uitest::UiWorld {
protected:
    Animations() {
        texture = engine::Texture2D::Create(64, 64);
        atlas = GameObject::Create("anim")->AddComponent<CAtlas>();
        // The frames are added out of order and with their own widths, so both the sorting and the
        // size of the frame shown can be told apart.
        for (const auto& [name, width] : {std::pair{"a", 4.0f}, {"run_2", 6.0f}, {"run_10", 8.0f}, {"run_1", 10.0f}}) {
            sprites.push_back(engine::Sprite::Create(name, texture, {0, 0, width, 10}));
            // The atlas is handed a plain pointer; `sprites` keeps the ownership for as long as
            // the fixture lives.
            atlas->AddSprite(sprites.back().get());
        }
        GameObject* go = uitest::Child(rootRect->GetGameObject(), "Runner");
        // Left inactive: each test sets the prefix and speed first, then activates it.
        go->SetActive(false);
        sprite = go->AddComponent<CSprite>();
        sprite->SetAtlas(atlas);
        animation = go->AddComponent<CSpriteAnimation>();
    }

    std::string Shown() const { return sprite->GetSprite() ? sprite->GetSprite()->Name() : ""; }

    std::shared_ptr<engine::Texture2D> texture;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    CAtlas* atlas = nullptr;
    CSprite* sprite = nullptr;
    CSpriteAnimation* animation = nullptr;
};

TEST_F(Animations, TheFramesPlayInOrdinalOrderAndStopAfterTheLastWithoutLoop) {
    animation->SetNamePrefix("run_");
    animation->SetFramesPerSecond(10);
    animation->SetLoop(false);
    sprite->GetGameObject()->SetActive(true);
    Strings shown;
    // Eight steps of 0.06 s make 0.48 s, enough for both changes at 0.1 s a frame and for the
    // stop. Only changes of name are recorded, and the first entry is empty because no sprite is
    // shown yet.
    for (int frame = 0; frame < 8; ++frame) {
        h.Step(0.06f);
        if (shown.empty() || shown.back() != Shown()) shown.push_back(Shown());
    }
    // Names compare character by character, so "run_10" comes before "run_2".
    EXPECT_EQ(animation->SpriteNames(), (Strings{"run_1", "run_10", "run_2"}));
    EXPECT_EQ(shown, (Strings{"", "run_10", "run_2"})) << "a frame each 0.1 s, from the second name";
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(sprite->Size(), (Vector2{6, 10})) << "each frame snaps";
}

TEST_F(Animations, ASingleMatchingSpriteIsShownOnceAndNeverAdvances) {
    animation->SetNamePrefix("run_10");
    sprite->GetGameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(animation->SpriteNames(), (Strings{"run_10"}));
    EXPECT_EQ(Shown(), "run_10");
    EXPECT_EQ(sprite->Size(), (Vector2{8, 10}));
    // With a single frame there is nothing to advance to, so a name set by hand survives 5 s of
    // stepping although the animation still counts as playing.
    sprite->SetSpriteName("a");
    h.Step(0.5f, 10);
    EXPECT_EQ(Shown(), "a");
    EXPECT_TRUE(animation->IsPlaying());
}

}  // namespace
