/*
 * Extends the engine button with filtered callbacks, click protection and long-press repeats. The
 * press, release and click handlers run the base handler first, then ask Accepts before calling a
 * slot. A press stores its event and arms the flags; Update counts frames from there and fires the
 * long-press slots with the stored event, until a release or click disarms it. Click alone deals
 * with the protection time and the double click.
 */
#include "ui/Core/CButton.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Util/MathUtil.h"
#include "ui/Util/RectSize.h"
#include "ui/Util/VeskUIUtil.h"

namespace {

using engine::reflect::ScriptValue;

// The kept press event as the object slots hand it on: a copy scripts read as engine.PointerEventData.
ScriptValue EventValue(const engine::PointerEventData& eventData) {
    // Without a registered type there is nothing to describe the record to scripts, so they get an
    // empty value. The event is copied, so a script may keep it after the next press overwrites
    // the stored one.
    const engine::reflect::TypeInfo* type = engine::reflect::Registry::Global().Of<engine::PointerEventData>();
    if (!type) return {};
    return ScriptValue::Record(std::make_shared<engine::PointerEventData>(eventData), type);
}

}  // namespace

// Asked anew in each handler and not remembered from the press: a button disabled between press
// and release gets neither the release nor the click callback.
bool CButton::Accepts(const engine::PointerEventData& eventData) const {
    return eventData.button == engine::InputButton::Left && IsActive() && IsInteractable();
}

void CButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (!Accepts(eventData)) return;
    // Kept by value because Update hands it out many frames after this handler has returned.
    _pointerEventData = eventData;
    VeskUIAgent::PlaySound(_sound);
    _pointDownTag = true;
    _isFirstLongClick = true;
    UIDelegates::Invoke(_onDown, eventData);
}

void CButton::OnPointerUp(engine::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    _pointerEventData = eventData;
    // The press state is cleared before Accepts is asked, so a button disabled while held still
    // stops counting and starts its next press from zero.
    _pointDownTag = false;
    _isFirstLongClick = false;
    _frameCount = 0;
    _frameAdd = static_cast<float>(longClickThreshold);
    if (Accepts(eventData)) UIDelegates::Invoke(_onUp, eventData);
}

void CButton::OnPointerClick(engine::PointerEventData& eventData) {
    Button::OnPointerClick(eventData);
    _pointDownTag = false;
    _isFirstLongClick = false;
    if (Accepts(eventData)) Click(eventData);
}

void CButton::Click(const engine::PointerEventData& eventData) {
    if (_onClick) {
        if (clickTimeProtect == 0) {
            UIDelegates::Invoke(_onClick, eventData);
        } else {
            // Whole Unix seconds: two clicks 0.1 s apart across a second's boundary both pass.
            const int64_t now = MathUtil::GetTime();
            // With a protection of 3 and the last delivery at second 100, a click at 101 has diff
            // 1 and is swallowed, reporting 3 - 1 = 2; one at 103 passes. Only a delivered click
            // moves `_lastClickTime`, so tapping during the wait does not lengthen it.
            const int64_t diff = now - _lastClickTime;
            if (diff >= clickTimeProtect) {
                _lastClickTime = now;
                UIDelegates::Invoke(_onClick, eventData);
            } else {
                UIDelegates::Invoke(_timeProtectCallBack, ScriptValue::From(clickTimeProtect - diff));
            }
        }
    }
    // A swallowed click still reaches the double-click slot.
    if (eventData.clickCount == 2) UIDelegates::Invoke(_onDoubleClick, eventData);
}

void CButton::OnPointerExit(engine::PointerEventData& eventData) {
    Button::OnPointerExit(eventData);
    // Leaving does not end the press here: the frame count runs on until a release or click. The
    // slot is called without asking Accepts.
    UIDelegates::Invoke(_onPointExit, ScriptValue());
}

void CButton::Update() {
    if (!_pointDownTag) return;
    if (++_frameCount <= longClickThreshold) return;
    if (_isFirstLongClick) {
        _isFirstLongClick = false;
        UIDelegates::Invoke(_onFirstLongClick, EventValue(_pointerEventData));
        // The callback may have released or destroyed the button.
        if (!_pointDownTag) return;
    }
    // The interval shrinks by a frame every four frames down to five: repeats come faster the
    // longer the press lasts.
    _frameAdd = std::max(_frameAdd - 0.25f, 5.0f);
    // With the threshold at 30, frame 50 has `_frameAdd` = 30 - 20 * 0.25 = 25 and 50 % 25 = 0,
    // which gives the first repeat. The floor is reached on frame 130, and from then on every
    // fifth frame fires. That floor also keeps the divisor of the modulo above zero.
    const auto interval = static_cast<int32_t>(std::nearbyint(_frameAdd));
    if (_frameCount % interval == 0) UIDelegates::Invoke(_onLongClick, EventValue(_pointerEventData));
}

void CButton::SetIsEnabled(bool value) {
    if (value == _isEnabled) return;
    _isEnabled = value;
    SetInteractable(value);
    SetOpenButtonEffect(value);
    if (isCanSetGray) {
        VeskUIUtil::SetGray(GetGameObject(), !value, true);
    } else if (engine::Text* text = label.Get()) {
        // Uses the colour Awake saved, so a colour given to the label later is replaced when the
        // button is enabled again.
        text->SetColor(value ? _normalTxtColor : disableTxtColor);
    }
}

void CButton::SetOpenButtonEffect(bool value) {
    _openButtonEffect = value;
    VeskUIUtil::SwitchButtonEffect(GetGameObject(), value);
}

void CButton::ShowRedTip(bool value) {
    CSprite* tip = redTip.Get();
    // Compares the tip's own flag and not its state in the hierarchy, so the result holds under an
    // inactive parent too.
    if (tip && tip->GetGameObject()->ActiveSelf() != value) tip->GetGameObject()->SetActive(value);
}

std::string CButton::Text() const {
    const engine::Text* text = label.Get();
    return text ? text->GetText() : std::string();
}

void CButton::SetText(const std::string& value) {
    if (engine::Text* text = label.Get()) text->SetText(value);
}

float CButton::Width() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect().width : 0;
}

void CButton::SetWidth(float value) {
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, {value, Height()});
}

float CButton::Height() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect().height : 0;
}

void CButton::SetHeight(float value) {
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, {Width(), value});
}

engine::Vector2 CButton::Size() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? VeskUI::RectSize(*rect) : engine::Vector2();
}

void CButton::SetSize(const engine::Vector2& value) {
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, value);
}

void CButton::Awake() {
    Button::Awake();
    // Saved only when the colour look is already chosen at this point. Clearing `isCanSetGray`
    // after Awake leaves the saved colour at its white default.
    if (!isCanSetGray && label) _normalTxtColor = label->GetColor();
    // A threshold changed after this reaches the repeat interval only at the next release, though
    // Update compares against the new value at once.
    _frameAdd = static_cast<float>(longClickThreshold);
    // The press feedback starts on the first frame, when OpenButtonEffect asks for it.
    if (auto* effect = GetGameObject()->GetComponent<CButtonEffect>()) effect->SetEnabled(false);
}

void CButton::Start() {
    Button::Start();
    if (_openButtonEffect) VeskUIUtil::AddButtonEffect(GetGameObject());
    // The parts draw on the button; the button alone takes the rays.
    if (engine::Text* text = label.Get()) text->SetRaycastTarget(false);
    if (CSprite* sprite = icon.Get()) sprite->SetRaycastTarget(false);
    if (CSprite* sprite = redTip.Get()) sprite->SetRaycastTarget(false);
}

void CButton::OnDestroy() {
    // The slots are emptied before the base teardown, so an event raised during it finds no
    // callback to run.
    _onDown = _onUp = _onClick = _onDoubleClick = nullptr;
    _onPointExit = _onLongClick = _onFirstLongClick = _timeProtectCallBack = nullptr;
    Button::OnDestroy();
}
