#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "ui/Base/RectSizedComponent.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::reflect {
class Registry;
}

namespace Assets::Plugins::VeskUI::Base {

// Matches the UI root's size and sits on its centre while staying in its own hierarchy; it
// follows when its world position moves.
class CAutoScreen : public RectSizedComponent {
public:
    virtual void AutoSize();
    void AutoPos();

    engine::Vector3 Scale() const;
    void SetScale(const engine::Vector3& value);
    // As the component woke.
    float OrgWidth() const { return _orgWidth; }
    float OrgHeight() const { return _orgHeight; }
    const engine::Vector3& OrgScale() const { return _orgScale; }

    void Awake() override;
    void Start() override { AutoSize(); }
    void Update() override;

    static void Register(engine::reflect::Registry& registry);

private:
    engine::Ref<engine::Transform> _parent;
    int32_t _siblingIndex = 0;
    float _orgWidth = 0;
    float _orgHeight = 0;
    engine::Vector3 _orgScale{1, 1, 1};
    engine::Vector3 _lastPos;
};

// Covers the UI root instead of matching it: scales up until neither side falls short of the
// root's, keeping its own size and anchors.
class CAutoSize : public CAutoScreen {
public:
    void AutoSize() override;
};

}  // namespace Assets::Plugins::VeskUI::Base
