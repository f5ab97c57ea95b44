#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviour.h"

// A window frame with a canvas of its own, whose sorting order overlays build on.
class CPanel : public engine::UIBehaviour {
public:
    // Made on first use, sorting on its own.
    engine::Canvas* canvas();
    int32_t SortingOrder();
    void SetSortingOrder(int32_t value);

private:
    engine::Ref<engine::Canvas> _canvas;
};
