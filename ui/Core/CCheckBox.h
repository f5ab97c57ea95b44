#pragma once

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/Core/UIDelegates.h"

struct FormScriptTypes;

// The toolkit's check box: the engine toggle with a label, a press sound and change callbacks that
// combine. `SetSelect` changes the state (and the look a subclass draws in OnChange) silently.
class CCheckBox : public engine::Toggle {
public:
    static constexpr const char* DEFAULT_SOUND = "audio_ui_normalClick_001";

    engine::Ref<engine::Text> label;
    // The label's rect, found when the box wakes.
    engine::Ref<engine::RectTransform> labelTransform;

    // The label's text; "" without a label.
    std::string Text() const;
    void SetText(const std::string& value);
    void SetSound(std::string value) { _sound = std::move(value); }

    void SetSelect(bool value);
    void AddChange(UIDelegates::BoolDelegate callback) { _onChange.Add(std::move(callback)); }
    void RemoveChange() { _onChange.Clear(); }

    // Every press sounds, whether the state then changes or not.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnInit();
    // Runs on every change of the state, silent ones included; a subclass redraws here.
    virtual void OnChange(bool value);

private:
    friend struct FormScriptTypes;

    UIDelegates::Combined<UIDelegates::BoolDelegate> _onChange;
    bool _ignoreCallBack = false;
    std::string _sound = DEFAULT_SOUND;
};
