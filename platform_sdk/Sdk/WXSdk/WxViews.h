#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Qy {

// The mini-game branch's friend and rank views: their hooks are empty in this build.
// `FriendBody` is the texture control the open-data context draws into.
class FriendWxView : public engine::Component {
public:
    engine::Ref<engine::Component> FriendBody;

    void OnEnable() override {}
    void OnDisable() override {}
    void ShowOpenData() {}
};

class RankWxView : public engine::Component {
public:
    engine::Ref<engine::Component> FriendBody;

    void OnEnable() override {}
    void OnDisable() override {}
    void ShowOpenData() {}
};

// Switches a label to the mini-game's font; empty in this build.
class WxFont : public engine::Component {
public:
    void Start() override {}
    void ReloadWxFont() {}
};

// Holds the mini-game's input field; nothing else.
class WXInput : public engine::Component {
public:
    engine::Ref<engine::Component> input;
};

}  // namespace Qy
