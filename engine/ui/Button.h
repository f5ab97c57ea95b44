#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

// Calls its click listeners when clicked with the primary button, or submitted, while active and
// interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<>& OnClick() { return _onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
    UIEvent<> _onClick;
};

}  // namespace engine
