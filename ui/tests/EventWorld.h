#pragma once
// The world of the event components' tests: the UI root as an overlay canvas over the whole screen
// (1920 x 1080, one world unit per pixel), the pointer driven through the event system, and what
// the callbacks heard.

#include <string>
#include <utility>
#include <vector>

#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/UIDelegates.h"
#include "ui/tests/UiWorld.h"

namespace uitest {

struct EventWorld : UiWorld {
    engine::testing::UiDriver ui{h};
    std::vector<std::string> heard;
    std::vector<std::string> sounds;

    EventWorld() {
        rootRect->GetGameObject()->AddComponent<engine::Canvas>();
        rootRect->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
        VeskUIAgent::SetPlaySoundFun([this](const std::string& key) { sounds.push_back(key); });
        h.Step();
    }
    ~EventWorld() override { VeskUIAgent::SetPlaySoundFun(nullptr); }

    // An object the pointer hits: an image of `size` centred at `at` from the root's centre.
    engine::RectTransform* Area(const std::string& name, engine::Vector2 at = {}, engine::Vector2 size = {100, 100},
                                engine::Transform* parent = nullptr) {
        engine::RectTransform* rect = MakeRect(name, parent ? parent : rootRect, size);
        rect->SetAnchoredPosition(at);
        rect->GetGameObject()->AddComponent<engine::Image>();
        return rect;
    }

    // A callback that writes "<what> <click count>" into `heard`, or only "<what>". (A press hears
    // the count of the presses before it: the event system counts it after the press handlers.)
    UIDelegates::PointerDelegate Hear(std::string what, bool withCount = true) {
        return [this, what, withCount](const engine::PointerEventData& e) {
            heard.push_back(withCount ? what + " " + std::to_string(e.clickCount) : what);
        };
    }
    UIDelegates::ObjectDelegate HearObject(std::string what) {
        return
            [this, what](const engine::reflect::ScriptValue& v) { heard.push_back(what + (v.IsNil() ? "" : " data")); };
    }
    UIDelegates::BoolDelegate HearBool(std::string what) {
        return [this, what](bool value) { heard.push_back(what + (value ? " true" : " false")); };
    }
    // What was heard since the last call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

}  // namespace uitest
