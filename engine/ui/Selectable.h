#pragma once

#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A control the pointer can press and select. It is interactable when its own flag is on and the
// canvas groups above allow interaction (see CanvasGroup). Colour transitions are not drawn.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    bool IsPressed() const { return IsActive() && IsInteractable() && _pointerInside && _pointerDown; }
    bool IsHighlighted() const { return IsActive() && IsInteractable() && _pointerInside && !_pointerDown; }
    bool IsSelected() const { return _selected; }
    // Makes it the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _selected = false;
};

}  // namespace engine
