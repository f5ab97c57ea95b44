#pragma once
// The world the UI toolkit's tests share: a live engine, a UI root of the design size, and helpers
// to build rect trees.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/tests/UiTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "ui/Base/UIRoot.h"

namespace uitest {

inline engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return MakeRect(name, parent->GetTransform())->GetGameObject();
}

struct UiWorld : ::testing::Test {
    engine::testing::Harness h;
    // A plain rect root (no canvas driving it), so its size is what the test says.
    engine::RectTransform* rootRect = MakeRect("UIRoot", nullptr, {720, 1280});
    UIRoot* uiRoot = rootRect->GetGameObject()->AddComponent<UIRoot>();

    bool Logged(engine::LogType type, std::string_view text) { return h.Console().Contains(type, text); }
};

}  // namespace uitest
