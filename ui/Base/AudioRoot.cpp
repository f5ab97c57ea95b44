/*
 * Plays a scene's sounds through two audio sources that are set from outside: music is started
 * here, while a one-shot is only loaded onto its source.
 */
#include "ui/Base/AudioRoot.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace Assets::Plugins::VeskUI::Base {

void AudioRoot::Awake() {
    if (!listener) listener = GetGameObject()->GetComponent<engine::AudioListener>();
}

void AudioRoot::PlayBgm(const std::shared_ptr<engine::AudioClip>& bgmClip) {
    engine::AudioSource* source = bgm.Get();
    // A scene may leave the source unset; that costs a warning naming the object, not a crash.
    if (!source) {
        engine::Console::Warning("AudioRoot: no bgm source on " + GetGameObject()->Name());
        return;
    }
    // The clip goes on first, so that Play starts the new music.
    source->SetClip(bgmClip);
    source->Play();
}

void AudioRoot::PlayClip(const std::shared_ptr<engine::AudioClip>& oneShot) {
    engine::AudioSource* source = clip.Get();
    if (!source) {
        engine::Console::Warning("AudioRoot: no clip source on " + GetGameObject()->Name());
        return;
    }
    source->SetClip(oneShot);
}

void AudioRoot::Register(engine::reflect::Registry& registry) {
    // Registered names are the strings by which outside data finds these fields.
    registry.Class<AudioRoot, engine::Component>("Assets.Plugins.VeskUI.Base.AudioRoot")
        .Field("listener", &AudioRoot::listener)
        .Field("bgm", &AudioRoot::bgm)
        .Field("clip", &AudioRoot::clip);
}

}  // namespace Assets::Plugins::VeskUI::Base
