#pragma once

#include <optional>
#include <string>

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// A click area that templates put on objects: press, release, click, double click and long press,
// timed on unscaled time. With `occupyDoubleClick` a single click waits 0.3 s for a second one and
// is delivered only when none came. While more than one finger is down, presses, releases and
// clicks are ignored.
class CClick : public engine::UIBehaviour,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IPointerClickHandler {
public:
    // How long a single click waits for a second, and how long a press lasts before it is long.
    static constexpr float SINGLE_CLICK_WAIT = 0.3f;
    static constexpr float LONG_PRESS_TIME = 0.5f;
    static constexpr float LONG_REPEAT_TIME = 0.1f;

    // The sound key played on each click; empty plays none.
    std::string voiceID = "3100000001";
    bool occupyDoubleClick = false;
    // Kept for the templates that set them; the times above are what counts.
    float longTrigerTime = LONG_PRESS_TIME;
    float longUpdateTime = LONG_REPEAT_TIME;

    // When the pending single click was made (unscaled time), -1 while none is pending.
    float singleClickTime = -1;
    engine::PointerEventData singleClickEventData;

    void AddClick(UIDelegates::PointerDelegate callback) { _onClick = std::move(callback); }
    void RemoveClick() { _onClick = nullptr; }
    void AddDoubleClick(UIDelegates::PointerDelegate callback) { _onDoubleClick = std::move(callback); }
    void RemoveDoubleClick() { _onDoubleClick = nullptr; }
    void AddLongClick(UIDelegates::ObjectDelegate callback) { _onLongClick = std::move(callback); }
    void RemoveLongClick() { _onLongClick = nullptr; }
    void AddFirstLongClick(UIDelegates::ObjectDelegate callback) { _onFirstLongClick = std::move(callback); }
    void RemoveFirstLongClick() { _onFirstLongClick = nullptr; }
    // A given sound key replaces `voiceID`.
    void AddMouseDown(UIDelegates::PointerDelegate callback, std::optional<std::string> audioEft = std::nullopt);
    void RemoveMouseDown() { _onDown = nullptr; }
    void AddMouseUp(UIDelegates::PointerDelegate callback) { _onUp = std::move(callback); }
    void RemoveMouseUp() { _onUp = nullptr; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Update() override;
    void OnDestroy() override;

private:
    UIDelegates::PointerDelegate _onClick;
    UIDelegates::PointerDelegate _onDoubleClick;
    UIDelegates::PointerDelegate _onDown;
    UIDelegates::PointerDelegate _onUp;
    UIDelegates::ObjectDelegate _onLongClick;
    UIDelegates::ObjectDelegate _onFirstLongClick;

    // How long the current press has lasted, and the time since the last long-press repeat. The
    // repeat timer starts full, so the first repeat follows the first long press by one frame.
    float _longTime = 0;
    float _updateTime = LONG_REPEAT_TIME;
    bool _isFirst = false;
    bool _isDown = false;
};
