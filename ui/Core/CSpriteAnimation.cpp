/*
 * Collects matching sprite names from the atlas of the neighbouring CSprite, then steps through
 * them by elapsed time. The list is a snapshot, rebuilt only by Start and by a new prefix.
 */
#include "ui/Core/CSpriteAnimation.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void CSpriteAnimation::SetNamePrefix(const std::string& value) {
    if (value == _mPrefix) return;
    _mPrefix = value;
    RebuildSpriteList();
}

void CSpriteAnimation::Start() { RebuildSpriteList(); }

void CSpriteAnimation::RebuildSpriteList() {
    if (!_sprite) _sprite = GetGameObject()->GetComponent<CSprite>();
    _spriteNames.clear();
    CSprite* sprite = _sprite.Get();
    const CAtlas* atlas = sprite ? sprite->Atlas() : nullptr;
    if (!atlas) return;
    for (const engine::Ref<engine::Sprite>& entry : atlas->spriteList) {
        const engine::Sprite* s = entry.Get();
        if (s && s->Name().starts_with(_mPrefix)) _spriteNames.push_back(s->Name());
    }
    // Byte order of UTF-8 text is the order of its code points: ordinal, whatever the culture.
    std::sort(_spriteNames.begin(), _spriteNames.end());
    // Update skips lists of fewer than two names, so a single match is shown here.
    if (_spriteNames.size() == 1) Show(_spriteNames.front());
}

void CSpriteAnimation::Show(const std::string& name) {
    CSprite* sprite = _sprite.Get();
    if (!sprite) return;
    sprite->SetSpriteName(name);
    sprite->SetNativeSize();
}

void CSpriteAnimation::Update() {
    if (!_active || _spriteNames.size() < 2 || !engine::Application::IsPlaying() || _mFps <= 0) return;
    _delta += engine::Time::DeltaTime();
    const float rate = 1.0f / static_cast<float>(_mFps);
    if (_delta <= rate) return;
    // The remainder is kept to hold the average rate: at 30 a second, 0.05 elapsed leaves about
    // 0.017. Each Update advances one sprite at most.
    _delta -= rate;
    // A rebuild can leave the index beyond a shorter list; this test wraps it too.
    if (++_index >= static_cast<int32_t>(_spriteNames.size())) {
        _index = 0;
        _active = _mLoop;
    }
    if (_active) Show(_spriteNames[static_cast<size_t>(_index)]);
}
