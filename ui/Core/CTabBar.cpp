/*
 * Applies the selected or normal look to a tab's parts, and turns the same selection changes into
 * animator triggers. CTabBar does its work in the check box's change hook; CTabSelectedEffect
 * listens through AddChange, so the two stay independent. Parts that are not assigned are skipped.
 */
#include "ui/Core/CTabBar.h"

#include "engine/core/Application.h"
#include "ui/Util/VeskUIUtil.h"

void CTabBar::ShowRedTip(bool visible) {
    CSprite* tip = redTip.Get();
    if (!tip) return;
    engine::GameObject* go = tip->GetGameObject();
    if (go->ActiveSelf() != visible) go->SetActive(visible);
}

void CTabBar::SetOpenButtonEffect(bool value) {
    _openButtonEffect = value;
    VeskUIUtil::SwitchButtonEffect(GetGameObject(), value);
}

void CTabBar::Start() {
    CCheckBox::Start();
    // Goes through the setter so the stored choice, on by default, reaches the button when play
    // starts.
    if (engine::Application::IsPlaying()) SetOpenButtonEffect(_openButtonEffect);
}

void CTabBar::OnInit() {
    CCheckBox::OnInit();
    if (CSprite* tip = redTip.Get()) redTipTransfrom = tip->GetRectTransform();
}

void CTabBar::OnChange(bool value) {
    CCheckBox::OnChange(value);
    // Outside play mode only the check box's own change handling runs, so the placed label and tip
    // are not moved.
    if (!engine::Application::IsPlaying()) return;
    if (engine::Text* text = label.Get()) text->SetColor(value ? selectLabelColor : nomalLabelColor);
    if (engine::RectTransform* rect = labelTransform.Get()) {
        rect->SetAnchoredPosition(value ? selectLabelPos : normalLabelPos);
    }
    if (engine::RectTransform* rect = redTipTransfrom.Get()) {
        rect->SetAnchoredPosition(value ? selectTipPos : normaltTipPos);
    }
    if (engine::GameObject* mark = checkMarkObject.Get()) mark->SetActive(value);
}

void CTabSelectedEffect::OnEnable() {
    engine::GameObject* go = GetGameObject();
    _tab = go->GetComponent<CTabBar>();
    _effectAnimator = go->GetComponent<engine::Animator>();
    if (CTabBar* tab = _tab.Get()) {
        // The callback holds a Ref because the tab can keep it longer than this component lives.
        tab->AddChange([self = engine::Ref<CTabSelectedEffect>(this)](bool value) {
            if (CTabSelectedEffect* effect = self.Get()) effect->OnChange(value);
        });
    }
}

void CTabSelectedEffect::OnDisable() {
    // OnChange tests both references, so clearing them silences the callbacks still held by the
    // tab.
    _tab = nullptr;
    _effectAnimator = nullptr;
}

void CTabSelectedEffect::OnChange(bool value) {
    engine::Animator* animator = _effectAnimator.Get();
    if (!_tab || !animator || !ShowEffect || !animator->GetRuntimeAnimatorController()) return;
    // Clears a select trigger still pending, so a quick deselect does not leave both triggers set.
    animator->ResetTrigger(Select);
    animator->SetTrigger(value ? Select : Deselect);
}
