#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/UIDelegates.h"

struct SpriteScriptTypes;

// The toolkit's button: one callback per slot for press, release, click, double click, long press
// and pointer exit, a click protection in whole Unix seconds, a gray or coloured disabled look and
// the press feedback of a CButtonEffect. It answers the primary button only, while active and
// interactable.
class CButton : public engine::Button {
public:
    static constexpr const char* DEFAULT_SOUND = "audio_ui_normalClick_001";

    engine::Ref<engine::Text> label;
    engine::Ref<CSprite> icon;
    engine::Ref<CSprite> redTip;
    // Disabled, the button and its children turn gray; without it only the label's colour changes.
    bool isCanSetGray = true;
    // Seconds a click must wait after the last delivered one; 0 delivers every click.
    int32_t clickTimeProtect = 1;
    // Frames of a press before it counts as long.
    int32_t longClickThreshold = 30;
    engine::Color disableTxtColor{0.2f, 0.2f, 0.2f, 1};

    void AddClick(UIDelegates::PointerDelegate callback) { _onClick = std::move(callback); }
    void RemoveClick() { _onClick = nullptr; }
    void AddDoubleClick(UIDelegates::PointerDelegate callback) { _onDoubleClick = std::move(callback); }
    void RemoveDoubleClick() { _onDoubleClick = nullptr; }
    void AddMouseDown(UIDelegates::PointerDelegate callback) { _onDown = std::move(callback); }
    void RemoveMouseDown() { _onDown = nullptr; }
    void AddMouseUp(UIDelegates::PointerDelegate callback) { _onUp = std::move(callback); }
    void RemoveMouseUp() { _onUp = nullptr; }
    // The long-press slots and the pointer exit get the kept press event (exit: nil).
    void AddLongClick(UIDelegates::ObjectDelegate callback) { _onLongClick = std::move(callback); }
    void RemoveLongClick() { _onLongClick = nullptr; }
    void AddFirstLongClick(UIDelegates::ObjectDelegate callback) { _onFirstLongClick = std::move(callback); }
    void RemoveFirstLongClick() { _onFirstLongClick = nullptr; }
    void AddPointExitCallBack(UIDelegates::ObjectDelegate callback) { _onPointExit = std::move(callback); }
    void RemovePointExitCallBack() { _onPointExit = nullptr; }
    // Called with the seconds still to wait when a protected click is swallowed.
    void AddTimeProtectCallBack(UIDelegates::ObjectDelegate callback) { _timeProtectCallBack = std::move(callback); }
    void RemoveTimeProtectCallBack() { _timeProtectCallBack = nullptr; }

    // The key each accepted press plays; native only (a panel gives its close button the default).
    void SetSound(std::string value) { _sound = std::move(value); }

    // The next click is delivered whatever the protection says.
    void ClearCD() { _lastClickTime = 0; }
    void ShowRedTip(bool value);

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool value);
    bool OpenButtonEffect() const { return _openButtonEffect; }
    // Switches the press feedback on or off; only while the game runs.
    void SetOpenButtonEffect(bool value);
    // The label's text; "" without a label.
    std::string Text() const;
    void SetText(const std::string& value);

    float Width() const;
    void SetWidth(float value);
    float Height() const;
    void SetHeight(float value);
    engine::Vector2 Size() const;
    void SetSize(const engine::Vector2& value);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct SpriteScriptTypes;

    bool Accepts(const engine::PointerEventData& eventData) const;
    void Click(const engine::PointerEventData& eventData);

    UIDelegates::PointerDelegate _onDown, _onUp, _onClick, _onDoubleClick;
    UIDelegates::ObjectDelegate _onPointExit, _onLongClick, _onFirstLongClick, _timeProtectCallBack;
    bool _pointDownTag = false;
    bool _isFirstLongClick = false;
    int32_t _frameCount = 0;
    float _frameAdd = 30;
    int64_t _lastClickTime = 0;
    engine::PointerEventData _pointerEventData;
    bool _openButtonEffect = true;
    bool _isEnabled = true;
    std::string _sound = DEFAULT_SOUND;
    engine::Color _normalTxtColor = engine::Color::White();
};
