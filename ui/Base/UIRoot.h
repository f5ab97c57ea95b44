#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// The single root of the UI canvas, with the design size the toolkit lays out against. A second
// one removes itself. Its statics are set between the registered root's waking and its destruction.
class UIRoot : public engine::Component {
public:
    static constexpr float STANDARD_WIDTH = 720.0f;
    static constexpr float STANDARD_HEIGHT = 1440.0f;
    static constexpr float STANDARD_RATE = 0.5f;

    static engine::Ref<engine::GameObject> root;
    static engine::Ref<engine::RectTransform> rootTransform;

    // The root rect's current size; 0 without a root.
    static float Width();
    static float Height();
    // The root's local scale x; 1 without a root.
    static float Scale();
    // Screen width / screen height.
    static float CurrentRate();
    static float StandardScale() { return 1.0f / STANDARD_WIDTH; }

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<UIRoot> _instance;
};
