#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "ui/Base/AudioRoot.h"

namespace {

using Assets::Plugins::VeskUI::Base::AudioRoot;

TEST(AudioRootPlay, BgmLoopsOnItsSourceAndAClipIsOnlyPutOnTheOneShotSource) {
    engine::testing::Harness h;
    engine::GameObject* go = engine::GameObject::Create("Audio");
    auto* listener = go->AddComponent<engine::AudioListener>();
    auto* bgm = go->AddComponent<engine::AudioSource>();
    bgm->SetLoop(true);
    auto* shot = go->AddComponent<engine::AudioSource>();
    auto* root = go->AddComponent<AudioRoot>();
    EXPECT_EQ(root->listener.Get(), listener);

    auto music = std::make_shared<engine::AudioClip>("bgm_main", 90.0f);
    root->PlayBgm(music);  // no source set yet: refused with a warning
    EXPECT_FALSE(bgm->IsPlaying());
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Warning, "no bgm source"));

    root->bgm = bgm;
    root->clip = shot;
    root->PlayBgm(music);
    EXPECT_EQ(bgm->Clip(), music);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_TRUE(bgm->Loop());

    auto click = std::make_shared<engine::AudioClip>("click", 0.2f);
    root->PlayClip(click);
    EXPECT_EQ(shot->Clip(), click);
    EXPECT_FALSE(shot->IsPlaying());
}

}  // namespace
