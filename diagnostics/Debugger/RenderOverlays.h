#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUIStyle.h"
#include "engine/render/Gizmos.h"

namespace engine {
class Texture2D;
}

// Developer overlays placed on scene objects by hand. They read what the engine would render and
// show it in the GUI pass or the editor's gizmo pass; nothing else depends on them.

// Where the object lands on the main camera: the clip and normalised device positions of its world
// position and of its local origin, and the box of its first renderer (on it or a child).
class ShowBound : public engine::GUIBehaviour, public engine::GizmoDrawer {
public:
    engine::Bounds bounds;
    // The box's largest whole extent.
    float size = 0;
    engine::Vector4 clipPos, ndcPos;
    engine::Vector4 clipPos2, ndcPos2;

    void OnEnable() override;
    void Update() override;
    void OnGUI() override;
    void OnDrawGizmos() override;

private:
    void ReadBounds();
};

// A numbered icon ("3.png") at the object in the editor's gizmo pass.
class ShowGizmosNum : public engine::Component, public engine::GizmoDrawer {
public:
    int32_t num = 3;

    void OnDrawGizmos() override;
};

// The streaming mip levels of the main texture of the first renderer's shared material.
class ShowMipmap : public engine::GUIBehaviour {
public:
    void Start() override;
    void OnGUI() override;

private:
    std::weak_ptr<engine::Texture2D> _texture;
};

// The texture-streaming budget and what it saves, as lines from (X, Y) down, with advice where a
// figure passes its threshold.
class ShowTextureStreamingSummary : public engine::GUIBehaviour {
public:
    float X = 10;
    float Y = 20;
    float MemoryBudgetPercentThreshold = 80;
    float TextureStreamingPercentThreshold = 50;
    // Bytes; the most the textures wanted in any pass so far.
    uint64_t HighestDesiredTextureMemory = 0;

    // Bytes as mebibytes with one decimal: "1.3M".
    static std::string HumanReadableSize(double bytes);

    void OnGUI() override;

private:
    // Draws a line at the text rectangle and moves the rectangle below it.
    void Line(const std::string& text);

    engine::Rect _textRect;
    engine::GUIStyle _labelStyle;
    bool _styled = false;  // the style is the skin's label at font size 26 from the first pass on
};
