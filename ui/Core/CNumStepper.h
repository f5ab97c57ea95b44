#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/UIBehaviour.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CTextInput.h"
#include "ui/Core/UIDelegates.h"

struct FormScriptTypes;

// A number between a minimum and a maximum, typed into an input or stepped by buttons: down and
// up step once a click and, held longer than 0.3 s of engine time, once every frame until a
// bound; the max button jumps to the maximum. Only a change of the value is reported.
class CNumStepper : public engine::UIBehaviour {
public:
    static constexpr float HOLD_DELAY = 0.3f;

    engine::Ref<CButton> btnDown;
    engine::Ref<CButton> btnUp;
    engine::Ref<CButton> btnMax;
    engine::Ref<CTextInput> inputNum;
    int32_t step = 1;

    int32_t Value() const { return _value; }
    void SetValue(int32_t value) { ChangeValue(value); }
    int32_t Max() const { return _max; }
    // Stores the bound, then clamps the value again.
    void SetMax(int32_t value);
    int32_t Min() const { return _min; }
    void SetMin(int32_t value);
    // Stores the three as given, unchecked and unreported, and shows the default.
    void SetMinMaxValue(int32_t min, int32_t max, int32_t defaultValue);
    void AddChange(UIDelegates::IntDelegate callback) { _callBack = std::move(callback); }
    void DoCallBack(int32_t num) { UIDelegates::Invoke(_callBack, num); }

    // Clamps to the bounds and always shows the result; reports only a change.
    void ChangeValue(int32_t newValue);

    // An input's text as a number: 0 when it does not parse or does not fit 32 bits.
    static int32_t ParseNumber(const std::string& text);

    void Start() override;
    void Update() override;

private:
    friend struct FormScriptTypes;

    void OnInputChange(const std::string& text);
    void OnInputSumit(const std::string& text);
    void Hold(int32_t factor);

    UIDelegates::IntDelegate _callBack;
    int32_t _value = -1;
    int32_t _min = 1;
    int32_t _max = 99;
    int32_t _stepFactor = 0;
    float _btnDownTime = 0;
};
