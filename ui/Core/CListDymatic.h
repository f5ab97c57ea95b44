#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CList;

// Restacks the cells of the list beside it when their sizes differ: in the list's drawn order,
// each below (or after) the one before, the content sized to the stack. A cell marked IsChange is
// scrolled into view. It takes the list's draw slot and switches the list's cell ring off, as
// cells of different sizes cannot share one.
class CListDymatic : public engine::Component {
public:
    // Restack every frame.
    bool needUpdate = false;
    bool isVertical = true;
    // The list's, copied at start.
    engine::Vector2 pad;
    engine::Ref<CList> targetList;

    void UpdateDrawOnce() { Redraw(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Redraw();
    // After a list draw: the stack, then fresh data for every cell the viewport shows.
    void OnListDraw();
    void BringIntoView();
};
