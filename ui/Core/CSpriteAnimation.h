#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/Core/CSprite.h"

struct SpriteScriptTypes;

// Plays the sprites of the CSprite beside it whose names start with a prefix, in ordinal order of
// their names, at a frame rate.
class CSpriteAnimation : public engine::Component {
public:
    int32_t FramesPerSecond() const { return _mFps; }
    void SetFramesPerSecond(int32_t value) { _mFps = value; }
    const std::string& NamePrefix() const { return _mPrefix; }
    // A new prefix rebuilds the name list.
    void SetNamePrefix(const std::string& value);
    bool Loop() const { return _mLoop; }
    void SetLoop(bool value) { _mLoop = value; }
    bool IsPlaying() const { return _active; }
    void SetIsPlaying(bool value) { _active = value; }

    // The names it plays, as the last rebuild found them.
    const std::vector<std::string>& SpriteNames() const { return _spriteNames; }

    void Start() override;
    void Update() override;

private:
    friend struct SpriteScriptTypes;

    void RebuildSpriteList();
    void Show(const std::string& name);

    int32_t _mFps = 30;
    std::string _mPrefix;
    bool _mLoop = true;
    engine::Ref<CSprite> _sprite;
    float _delta = 0;
    int32_t _index = 0;
    bool _active = true;
    std::vector<std::string> _spriteNames;
};
