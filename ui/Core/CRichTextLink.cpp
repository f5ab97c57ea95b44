/*
 * Resolves a click to a link of the rich text, using the camera on the object named "Camera", or
 * null without one, and passes the link's id and text to the click event.
 */
#include "ui/Core/CRichTextLink.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void CRichTextLink::OnPointerClick(engine::PointerEventData& eventData) {
    const engine::RichText* text = Text.Get();
    if (!text) return;
    const engine::GameObject* holder = engine::GameObject::Find("Camera");
    const engine::Camera* camera = holder ? holder->GetComponent<engine::Camera>() : nullptr;
    const int32_t index = text->FindIntersectingLink(eventData.position, camera);
    if (index < 0 || static_cast<size_t>(index) >= text->LinkInfo().size()) return;
    // Copied: the callback may change the text.
    const engine::RichTextLinkInfo link = text->LinkInfo()[static_cast<size_t>(index)];
    if (_clickEvent) {
        // Calling a copy keeps the running callable alive if it replaces `_clickEvent`.
        const ClickEvent call = _clickEvent;
        call(link.linkId, link.linkText);
    }
}
