#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/CCheckBox.h"
#include "ui/Core/CSprite.h"

struct TabScriptTypes;

// A tab button: a check box whose label (colour and place), red dot (place) and check mark follow
// the selection, with the press effect on by default.
class CTabBar : public CCheckBox {
public:
    engine::Ref<CSprite> redTip;
    // Found when the button wakes.
    engine::Ref<engine::RectTransform> redTipTransfrom;
    engine::Vector2 normalLabelPos;
    engine::Vector2 selectLabelPos;
    engine::Vector2 normaltTipPos;
    engine::Vector2 selectTipPos;
    engine::Color nomalLabelColor{1, 1, 1, 1};
    engine::Color selectLabelColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> checkMarkObject;

    void SetTabBarLabel(const std::string& label) { SetText(label); }
    void ShowRedTip(bool visible);

    bool OpenButtonEffect() const { return _openButtonEffect; }
    // Stored always; while playing it adds or enables the press effect, or disables it.
    void SetOpenButtonEffect(bool value);

    void Start() override;

protected:
    void OnInit() override;
    void OnChange(bool value) override;

private:
    friend struct TabScriptTypes;

    bool _openButtonEffect = true;
};

// Plays the tab button's animator triggers on each change of the selection. Each enabling hooks it
// to the tab once more (a tab keeps its change callbacks); while disabled it does nothing.
class CTabSelectedEffect : public engine::Component {
public:
    bool ShowEffect = true;
    std::string Select = "onSelect";
    std::string Deselect = "onDeselect";

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChange(bool value);

    engine::Ref<CTabBar> _tab;
    engine::Ref<engine::Animator> _effectAnimator;
};
