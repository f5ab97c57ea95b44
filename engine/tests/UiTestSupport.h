#pragma once
// The world the UI tests share: a live engine with a chosen screen, and helpers to build UI trees.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::testing::HarnessOptions Screen(int32_t width, int32_t height) {
    engine::testing::HarnessOptions options;
    options.facts.screenWidth = width;
    options.facts.screenHeight = height;
    return options;
}

// An object with a rect transform under `parent` (a root without one).
inline engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent = nullptr,
                                       engine::Vector2 size = {100, 100}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* rect = go->AddComponent<engine::RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

struct UiTest : ::testing::Test {
    engine::testing::Harness h{Screen(1920, 1080)};

    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent = nullptr,
                                           engine::Vector2 size = {100, 100}) {
        return uitest::MakeRect(name, parent, size);
    }
    template <class T>
    static T* Add(engine::RectTransform* rect) {
        return rect->GetGameObject()->AddComponent<T>();
    }
    // A root overlay canvas with a raycaster: its rect covers the screen, centred on it.
    static engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        engine::RectTransform* rect = MakeRect(name);
        auto* canvas = Add<engine::Canvas>(rect);
        Add<engine::GraphicRaycaster>(rect);
        return canvas;
    }
    static engine::RectTransform* RectOf(engine::Component* c) {
        return dynamic_cast<engine::RectTransform*>(c->GetTransform());
    }
    bool Logged(engine::LogType type, std::string_view text) { return h.Console().Contains(type, text); }
};

}  // namespace uitest
