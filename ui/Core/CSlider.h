#pragma once

#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "ui/Core/UIDelegates.h"

// The engine slider with one change callback.
class CSlider : public engine::Slider {
public:
    void AddChange(UIDelegates::FloatDelegate callback) { _onChange = std::move(callback); }
    // Takes the callback it would remove only to match AddChange; it always clears.
    void RemoveChange(const UIDelegates::FloatDelegate& = nullptr) { _onChange = nullptr; }

    void Awake() override;
    void OnDestroy() override;

private:
    UIDelegates::FloatDelegate _onChange;
};

// The engine scroll bar with one change callback.
class CScrollBar : public engine::Scrollbar {
public:
    void AddChange(UIDelegates::FloatDelegate callback) { _onChange = std::move(callback); }
    void RemoveChange() { _onChange = nullptr; }

    void Awake() override;
    void OnDestroy() override;

private:
    UIDelegates::FloatDelegate _onChange;
};
