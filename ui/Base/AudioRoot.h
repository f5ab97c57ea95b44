#pragma once

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::reflect {
class Registry;
}

namespace Assets::Plugins::VeskUI::Base {

// A scene's background music and one-shot sounds, set up by the scene's authors.
class AudioRoot : public engine::Component {
public:
    // On the same object; found when the component wakes if the scene did not set it.
    engine::Ref<engine::AudioListener> listener;
    // The looping source.
    engine::Ref<engine::AudioSource> bgm;
    // The one-shot source.
    engine::Ref<engine::AudioSource> clip;

    void PlayBgm(const std::shared_ptr<engine::AudioClip>& bgmClip);
    // Only puts the clip on the source; whoever calls it starts it.
    void PlayClip(const std::shared_ptr<engine::AudioClip>& oneShot);

    void Awake() override;

    static void Register(engine::reflect::Registry& registry);
};

}  // namespace Assets::Plugins::VeskUI::Base
