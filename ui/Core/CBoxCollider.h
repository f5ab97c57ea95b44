#pragma once

#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "ui/Core/UIDelegates.h"

// A hit area: a graphic that draws its rect (or, with `showWhiteSource` off, nothing) and takes the
// pointer there. Press, release and click go to their callbacks, select and deselect to the select
// callback; enter, exit and the drag phases are taken and dropped, so they do not reach the objects
// above it. It takes no rays while its canvas groups make it fully transparent.
class CBoxCollider : public engine::MaskableGraphic,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::ISelectHandler,
                     public engine::IDeselectHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    bool ShowWhiteSource() const { return _showWhiteSource; }
    void SetShowWhiteSource(bool value);
    // What the canvas groups above give it, read when they change.
    float GroupAlpha() const { return _groupAlpha; }

    void AddMouseDown(UIDelegates::PointerDelegate callback) { _onDown = std::move(callback); }
    void RemoveMouseDown() { _onDown = nullptr; }
    void AddMouseUp(UIDelegates::PointerDelegate callback) { _onUp = std::move(callback); }
    void RemoveMouseUp() { _onUp = nullptr; }
    void AddClick(UIDelegates::PointerDelegate callback) { _onClick = std::move(callback); }
    void RemoveClick() { _onClick = nullptr; }
    void AddSelect(UIDelegates::BoolDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }

    bool Raycast(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

    void OnPointerDown(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onDown, eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onUp, eventData); }
    void OnPointerClick(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onClick, eventData); }
    void OnSelect(engine::BaseEventData&) override { UIDelegates::Invoke(_onSelect, true); }
    void OnDeselect(engine::BaseEventData&) override { UIDelegates::Invoke(_onSelect, false); }
    void OnPointerEnter(engine::PointerEventData&) override {}
    void OnPointerExit(engine::PointerEventData&) override {}
    void OnInitializePotentialDrag(engine::PointerEventData&) override {}
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}

    void OnEnable() override;
    void OnCanvasGroupChanged() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    bool _showWhiteSource = true;
    float _groupAlpha = 1;
    UIDelegates::PointerDelegate _onDown;
    UIDelegates::PointerDelegate _onUp;
    UIDelegates::PointerDelegate _onClick;
    UIDelegates::BoolDelegate _onSelect;
};
