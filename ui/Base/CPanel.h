#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/UIDelegates.h"

// A window frame: an optional close button and title, and a canvas of its own whose sorting order
// the overlays of the window build on (VeskUIUtil::GetCPanelOrder).
class CPanel : public engine::UIBehaviour {
public:
    engine::Ref<CButton> btnClose;
    engine::Ref<CLabel> txtTitle;
    // Kept for the scripts; the panel does not read it.
    engine::Vector2 size;

    // Made on first use, sorting on its own.
    engine::Canvas* canvas();
    // The canvas's raycaster, found on first use.
    engine::GraphicRaycaster* GraphicRaycaster();
    int32_t SortingOrder();
    // Calls the order callback even when the order does not change.
    void SetSortingOrder(int32_t value);
    bool IgnoreReversedGraphics();
    void SetIgnoreReversedGraphics(bool value);

    void ShowClose(bool show);
    void SetTitle(const std::string& title);
    void AddClose(std::function<void()> callback) { _onClose = std::move(callback); }
    void RemoveClose() { _onClose = nullptr; }
    void AddSortingOrderChange(UIDelegates::IntDelegate callback) { _onSortingOrderChange = std::move(callback); }
    void RemoveSortingOrderChange() { _onSortingOrderChange = nullptr; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> _onClose;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
    UIDelegates::IntDelegate _onSortingOrderChange;
};
