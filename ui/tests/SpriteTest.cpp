/*
 * Checks how a sprite component picks its picture from an atlas, when it takes the picture's size,
 * and when it draws at all. The fixture builds an atlas named icon in code, so lookups by name
 * work without loading, while the loader world records template loads that are requested. The
 * tests share one atlas, texture and sprite component per test, and change the atlas list directly
 * where they need a broken or replaced entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "ui/Core/CAtlas.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CTexture.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Strings = std::vector<std::string>;

// An atlas "icon" made in code with the sprites "a" (10 x 20) and "b" (30 x 12), and a sprite
// showing nothing yet, 100 x 100.
class Sprites : public uitest::UiLoaderWorld {
protected:
    void SetUp() override {
        UiLoaderWorld::SetUp();
        texture = engine::Texture2D::Create(64, 32);
        atlas = engine::GameObject::Create("icon")->AddComponent<CAtlas>();
        a = AddSprite("a", {0, 0, 10, 20});
        b = AddSprite("b", {10, 0, 30, 12});
        sprite = uitest::Child(rootRect->GetGameObject(), "Sprite")->AddComponent<CSprite>();
    }

    // The atlas is given a plain pointer, and the returned shared_ptr is what the fixture keeps to
    // hold the sprite alive during the test.
    std::shared_ptr<engine::Sprite> AddSprite(const std::string& name, const engine::Rect& rect) {
        auto made = engine::Sprite::Create(name, texture, rect);
        atlas->AddSprite(made.get());
        return made;
    }
    // Gives an empty string when no sprite is set, so a test can compare names without a null
    // check.
    std::string Shown() const { return sprite->GetSprite() ? sprite->GetSprite()->Name() : ""; }

    std::shared_ptr<engine::Texture2D> texture;
    CAtlas* atlas = nullptr;
    std::shared_ptr<engine::Sprite> a, b;
    CSprite* sprite = nullptr;
};

TEST_F(Sprites, SetAtlasAndSpriteLoadsThePathGivenUnlessTheAtlasInUseIsNamedLikeItsFile) {
    sprite->SetAtlas(atlas);
    sprite->SetPath("icon.a");
    // The file name in the path, without folders and extension, is icon, the same as the atlas
    // object's name. So b is taken from the atlas in hand and nothing is loaded.
    sprite->SetAtlasAndSprite("UI/icon/Templates/icon.prefab", "b");
    EXPECT_TRUE(templateLoads.empty());
    // The path set earlier, icon.a, is cleared once atlas and sprite are given separately.
    EXPECT_EQ(sprite->Path(), "");
    EXPECT_EQ(Shown(), "b");
    // Here the file name is common, which differs from icon, so a template load is requested with
    // the path exactly as given.
    sprite->SetAtlasAndSprite("UI/Common/Templates/common", "c");
    EXPECT_EQ(templateLoads, (Strings{"UI/Common/Templates/common"}));
}

TEST_F(Sprites, ANewSpriteSnapsOnlyWhilePlayingWithAutoSnapAndNeverOnTheFirstAssignment) {
    struct Case {
        bool playing;
        bool autoSnap;
        Vector2 afterSecond;
    };
    // Only the first row, playing with autoSnap on, ends at the 30 x 12 of b; the other rows keep
    // the starting 100 x 100.
    const Case cases[] = {
        {true, true, {30, 12}},
        {true, false, {100, 100}},
        {false, true, {100, 100}},
    };
    for (const Case& c : cases) {
        h.GetEngine().GetFacts().isPlaying = c.playing;
        // Each case needs a fresh component, since the first assignment behaves differently from
        // later ones.
        auto* s = uitest::Child(rootRect->GetGameObject(), "S")->AddComponent<CSprite>();
        s->autoSnap = c.autoSnap;
        s->SetAtlas(atlas);
        s->SetSpriteName("a");
        EXPECT_EQ(s->Size(), (Vector2{100, 100})) << "first assignment";
        s->SetSpriteName("b");
        EXPECT_EQ(s->Size(), c.afterSecond) << c.playing << c.autoSnap;
    }
}

TEST_F(Sprites, TheAtlasPassesOverADestroyedEntryWithAnErrorAndFindsTheMatch) {
    auto gone = engine::Sprite::Create("gone", texture, {0, 0, 1, 1});
    // The entry goes to the front so that the search for b meets it before reaching the match.
    atlas->spriteList.insert(atlas->spriteList.begin(), engine::Ref<engine::Sprite>(gone.get()));
    // The list keeps its reference after this, now to a destroyed object, which is the state the
    // lookup has to pass over.
    engine::Object::DestroyImmediate(gone.get());

    EXPECT_EQ(atlas->GetSprite("b"), b.get());
    EXPECT_TRUE(Logged(engine::LogType::Error, "gameObject.name:icon;CAtlas相关报错，缺少sprite; theName:b"));
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);
    EXPECT_EQ(atlas->GetSprite(""), nullptr);
}

TEST_F(Sprites, TheFirstFrameAndAChangedAtlasShowTheNamedSpriteAgain) {
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName("a");
    // This changes the picture but not the sprite name, which is still a; the first frame goes by
    // the name and puts a back.
    sprite->SetSprite(b.get());
    h.Step();
    EXPECT_EQ(Shown(), "a") << "checked on the first frame";

    auto replacement = engine::Sprite::Create("a", texture, {0, 0, 5, 5});
    // The sprite a was added first, so it is the front entry. The new one has the same name, which
    // is why the check below compares pointers and not names.
    atlas->spriteList.front() = replacement.get();
    // No frame is stepped after this call: the sprite looks its name up again at once.
    atlas->MarkAsChanged();
    EXPECT_EQ(sprite->GetSprite(), replacement.get());
}

TEST_F(Sprites, ASpriteOrTextureDrawsOnlyWithAPictureOrTheWhiteSource) {
    auto* picture = uitest::Child(rootRect->GetGameObject(), "Picture")->AddComponent<CTexture>();
    // The canvases are rebuilt first, so the count belongs to the current state; a drawn picture
    // is one quad of 4 vertices.
    auto vertices = [](const engine::Graphic* g) {
        engine::Canvas::ForceUpdateCanvases();
        return g->GetMesh().vertices.size();
    };
    EXPECT_EQ(vertices(sprite), 0u);
    EXPECT_EQ(vertices(picture), 0u);
    sprite->showWhiteSource = true;
    picture->showWhiteSource = true;
    // showWhiteSource is set as a plain field, so the graphics are marked dirty by hand to have
    // their meshes rebuilt.
    sprite->SetAllDirty();
    picture->SetAllDirty();
    EXPECT_EQ(vertices(sprite), 4u);
    EXPECT_EQ(vertices(picture), 4u);

    sprite->showWhiteSource = false;
    picture->showWhiteSource = false;
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName("a");
    picture->SetTexture(texture.get());
    EXPECT_EQ(vertices(sprite), 4u);
    EXPECT_EQ(vertices(picture), 4u);
}

TEST_F(Sprites, TheNativeSizeCallbackHearsSizeChangesOnly) {
    std::vector<Vector2> sizes;
    sprite->AddNativeSize([&sizes](const Vector2& size) { sizes.push_back(size); });
    // Moving the rectangle changes no size, so nothing is recorded for it.
    sprite->GetRectTransform()->SetAnchoredPosition({5, 5});
    sprite->SetSize({40, 30});
    // Setting the same size again adds no entry, so the list holds just the two changes of the
    // first call.
    sprite->SetSize({40, 30});
    // Width, then height: each is a change.
    EXPECT_EQ(sizes, (std::vector<Vector2>{{40, 100}, {40, 30}}));
    sprite->RemoveNativeSize();
    // This is a real change, from 40 to 10, so an unchanged count shows that the callback is gone.
    sprite->SetWidth(10);
    EXPECT_EQ(sizes.size(), 2u);
}

}  // namespace
