#include "ui/Core/CClick.h"

#include "engine/core/Application.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Util/VeskUIUtil.h"

void CClick::AddMouseDown(UIDelegates::PointerDelegate callback, std::optional<std::string> audioEft) {
    _onDown = std::move(callback);
    if (audioEft) voiceID = std::move(*audioEft);
}

void CClick::OnPointerDown(engine::PointerEventData& eventData) {
    if (VeskUIUtil::IsMultiTouch()) return;
    _isDown = true;
    _longTime = 0;
    UIDelegates::Invoke(_onDown, eventData);
}

void CClick::OnPointerUp(engine::PointerEventData& eventData) {
    if (VeskUIUtil::IsMultiTouch()) return;
    _isFirst = false;
    _isDown = false;
    UIDelegates::Invoke(_onUp, eventData);
}

void CClick::OnPointerClick(engine::PointerEventData& eventData) {
    if (VeskUIUtil::IsMultiTouch()) return;
    if (!voiceID.empty()) VeskUIAgent::PlaySound(voiceID);
    if (eventData.clickCount == 1) {
        if (occupyDoubleClick) {
            singleClickEventData = eventData;
            singleClickTime = engine::Time::UnscaledTime();
        } else {
            UIDelegates::Invoke(_onClick, eventData);
        }
    } else if (eventData.clickCount == 2) {
        singleClickTime = -1;
        UIDelegates::Invoke(_onDoubleClick, eventData);
    }
}

void CClick::Update() {
    if (singleClickTime >= 0 && engine::Time::UnscaledTime() - singleClickTime > SINGLE_CLICK_WAIT) {
        singleClickTime = -1;
        // The kept event goes out as a copy: the callback may start the next pending click.
        const engine::PointerEventData pending = singleClickEventData;
        UIDelegates::Invoke(_onClick, pending);
    }

    const float dt = engine::Time::UnscaledDeltaTime();
    _longTime += dt;
    if (!_isDown || _longTime <= LONG_PRESS_TIME) return;
    if (!_isFirst) {
        _isFirst = true;
        UIDelegates::Invoke(_onFirstLongClick, engine::reflect::ScriptValue());
        return;
    }
    _updateTime += dt;
    if (_updateTime >= LONG_REPEAT_TIME) {
        _updateTime = 0;
        UIDelegates::Invoke(_onLongClick, engine::reflect::ScriptValue());
    }
}

void CClick::OnDestroy() {
    VeskUIAgent::Dispose(this);
    _onClick = nullptr;
    _onDoubleClick = nullptr;
    _onDown = nullptr;
    _onUp = nullptr;
    _onLongClick = nullptr;
    _onFirstLongClick = nullptr;
}
