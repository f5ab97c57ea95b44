#pragma once

#include <vector>

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Lets the event system hit the graphics of the canvas on its object (not those of nested
// canvases, which need their own raycaster). A graphic is hit when it is enabled, a raycast
// target, contains the point, faces the viewer (unless reversed graphics are allowed) and its
// raycast filters agree (Graphic::Raycast).
class GraphicRaycaster : public UIBehaviour {
public:
    bool IgnoreReversedGraphics() const { return _ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool value) { _ignoreReversedGraphics = value; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Walk;

    bool _ignoreReversedGraphics = true;
};

}  // namespace engine
