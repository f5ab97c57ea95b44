#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/UIDelegates.h"

struct SpriteScriptTypes;

// The cell of every list: a sprite that reports presses, clicks, a first long press and its
// selection. A logic-click handler runs on each press and may veto the click that follows.
class CBaseRender : public CSprite,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
public:
    static constexpr const char* DEFAULT_SOUND = "audio_ui_normalClick_001";

    // Selected, the background (sourceBg, else the cell itself) turns transparent.
    bool selectHide = false;
    engine::Ref<CSprite> sourceBg;
    // Shown exactly while selected.
    engine::Ref<CSprite> selectBg;
    engine::Ref<CLabel> defaultLabel;
    int32_t longClickThreshold = 30;
    // Kept for the lists.
    bool IsChange = false;
    int32_t Index = 0;

    void AddSelect(UIDelegates::BoolDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void AddClick(UIDelegates::PointerDelegate callback) { _onClick = std::move(callback); }
    void RemoveClick() { _onClick = nullptr; }
    void AddLogicClick(UIDelegates::PointerDelegate callback) { _onLogicClick = std::move(callback); }
    void RemoveLogicClick() { _onLogicClick = nullptr; }
    // Called with the cell's index.
    void AddFirstLongClick(UIDelegates::IntDelegate callback) { _onFirstLongClick = std::move(callback); }
    void RemoveFirstLongClick() { _onFirstLongClick = nullptr; }
    // A logic-click handler passes false to swallow the click of the press it runs for.
    void SetCurrentLogicClickIsValid(bool value) { _currLogicClickIsValid = value; }

    bool Select() const { return _select; }
    // Applies on a change, and on the first set whatever the value.
    void SetSelect(bool value);

    // The default label's text; "" without a label.
    std::string DefultLabel() const;
    void SetDefultLabel(const std::string& value);
    // Writes the "label" of a script table when it is a non-empty text; anything else is ignored.
    void SetDefultLabel(const engine::reflect::ScriptValue& data);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Update() override;
    void OnDestroy() override;

private:
    friend struct SpriteScriptTypes;

    UIDelegates::BoolDelegate _onSelect;
    UIDelegates::PointerDelegate _onClick, _onLogicClick;
    UIDelegates::IntDelegate _onFirstLongClick;
    bool _currLogicClickIsValid = true;
    bool _select = false;
    bool _isForceSelect = true;
    bool _pointDownTag = false;
    bool _isFirstLongClick = false;
    int32_t _frameCount = 0;
    std::string _sound = DEFAULT_SOUND;
};
