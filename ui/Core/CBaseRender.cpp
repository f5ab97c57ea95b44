/*
 * Turns pointer events into a cell's click, long press and selection state. OnPointerDown arms the
 * flags that Update counts frames on, and release or click disarms them. The logic-click callback
 * runs inside the press, so its veto is already set when OnPointerClick reads it.
 */
#include "ui/Core/CBaseRender.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"

void CBaseRender::SetSelect(bool value) {
    if (value == _select && !_isForceSelect) return;
    _select = value;
    if (selectHide) {
        // Faded through alpha and not deactivated, since the fallback is the cell itself, which
        // must stay active to get input and updates.
        CSprite* background = sourceBg ? sourceBg.Get() : this;
        background->SetAlpha(value ? 0.0f : 1.0f);
    }
    if (CSprite* selected = selectBg.Get()) {
        selected->SetAlpha(1);
        selected->GetGameObject()->SetActive(value);
    }
    UIDelegates::Invoke(_onSelect, value);
    _isForceSelect = false;
}

std::string CBaseRender::DefultLabel() const {
    const CLabel* label = defaultLabel.Get();
    return label ? label->GetText() : std::string();
}

void CBaseRender::SetDefultLabel(const std::string& value) {
    if (CLabel* label = defaultLabel.Get()) label->SetText(value);
}

void CBaseRender::SetDefultLabel(const engine::reflect::ScriptValue& data) {
    const std::shared_ptr<engine::reflect::ScriptTable> table = data.Table();
    if (!table) return;
    const engine::reflect::ScriptValue label = table->Get("label");
    // An empty text leaves the old label standing; the string overload can blank it.
    if (const std::string* text = label.String(); text && !text->empty()) SetDefultLabel(*text);
}

void CBaseRender::OnPointerDown(engine::PointerEventData& eventData) {
    VeskUIAgent::PlaySound(_sound);
    _pointDownTag = true;
    _isFirstLongClick = true;
    // Every press starts valid, so a veto lasts one press and a removed handler vetoes nothing.
    _currLogicClickIsValid = true;
    UIDelegates::Invoke(_onLogicClick, eventData);
}

void CBaseRender::OnPointerUp(engine::PointerEventData&) {
    _pointDownTag = false;
    _isFirstLongClick = false;
    _frameCount = 0;
}

void CBaseRender::OnPointerClick(engine::PointerEventData& eventData) {
    _pointDownTag = false;
    _isFirstLongClick = false;
    if (_currLogicClickIsValid) UIDelegates::Invoke(_onClick, eventData);
}

void CBaseRender::Update() {
    if (!_pointDownTag) return;
    // With the default threshold of 30 the callback runs on the 31st counted frame, once per
    // press. A long press does not cancel the click that follows.
    if (++_frameCount <= longClickThreshold || !_isFirstLongClick) return;
    _isFirstLongClick = false;
    UIDelegates::Invoke(_onFirstLongClick, Index);
}

void CBaseRender::OnDestroy() {
    CSprite::OnDestroy();
    _onClick = nullptr;
    _onFirstLongClick = nullptr;
    sourceBg = nullptr;
    selectBg = nullptr;
}
