#pragma once

#include <functional>
#include <string>

#include "engine/ui/EventData.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIBehaviour.h"

// Clicks on the links of a text-package text (<link="id">...</link>): the link under the pointer,
// seen through the camera of the scene object "Camera" (none: the overlay mapping), is handed on
// as its id and text.
class CRichTextLink : public engine::UIBehaviour, public engine::IPointerClickHandler {
public:
    using ClickEvent = std::function<void(const std::string& linkId, const std::string& linkText)>;

    engine::Ref<engine::RichText> Text;

    void AddClickEvent(ClickEvent callback) { _clickEvent = std::move(callback); }
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    ClickEvent _clickEvent;
};
