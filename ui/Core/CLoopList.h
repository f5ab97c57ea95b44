#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/EventData.h"
#include "ui/Core/CList.h"
#include "ui/Core/UIDelegates.h"

// The virtualised list as an endless strip along one axis: the data repeats without end, the item
// nearest the view's centre is the centre item and the others shrink towards the edges.
//
// The content is centred in its parent and free to move (unless the data is shorter than the
// shown count); S, the content's distance from its origin in whole steps (halves up), places the
// centre item at S steps and every other item by its shorter circular distance from the centre.
// Horizontally forward items lie to the right, vertically below, the vertical strip being the
// horizontal one mirrored through x -> -y. The window is the shown count plus one item each side;
// its cells come from the base list's spare pool whatever `reuseItem` says, and a cell whose index
// leaves the window, or whose place its index no longer has, goes back where it stands.
class CLoopList : public CList {
public:
    enum class Mode : int32_t { Horizontal = 0, Vertical = 1 };

    // Not a distance or an index: GetRenderGap's answer for an index outside a ring.
    static constexpr int32_t NO_GAP = 2147483647;

    Mode mode = Mode::Horizontal;
    // Of an item half a step or more from the centre; 1 or more switches scaling off.
    float lerpScale = 0.9f;

    // The centre item's data index, -1 before the first draw. Setting an index of the data other
    // than the current one moves the content there at once and redraws.
    int32_t CenterIndex() const { return _centerIndex; }
    void SetCenterIndex(int32_t value);

    // Told the centre index on every new window; adding replaces.
    void AddChange(UIDelegates::IntDelegate callback) { _onChange = std::move(callback); }
    void RemoveChange() { _onChange = nullptr; }

    // One item and its gap along the axis.
    float Step() const;
    // The cells drawn: the shown count plus one each side, at most the data count.
    int32_t DrawCount() const;
    // One step along the axis.
    engine::Vector2 GapPos() const;
    // Whole steps the content is from its origin, as of the last window computed.
    int32_t ScrollNum() const { return _scrollNum; }
    // The shorter circular distance from the centre item, + forward and on a tie; NO_GAP for an
    // index outside the data.
    int32_t GetRenderGap(int32_t index) const;

    // The one virtual operation after the list's: the scale of a drawn cell, from its distance to
    // the mask's centre along the axis.
    virtual engine::Vector3 GetRenderScale(const BaseRender& render);

    // The window's first index; also sets S and the centre. 0 without data.
    int32_t GetDrawRendererStartIndex() override;
    // ceil((mask - item) / 2 / step) * 2 + 1 along the axis; 1 for a step of 0.
    void CalculateMaxShowNum() override;
    void DrawList() override;
    // The anchored position of an index's cell in the centred content; `offset` added.
    engine::Vector2 GetRenderPos(int32_t index, const engine::Vector2& offset) override;
    // Draws, then scales every drawn cell again.
    void OnPositionChange(const engine::Vector2& pos) override;
    // Lays the content and the viewport out for a free or a clamped strip.
    void OnContentChange() override;
    // The strip's extent, grown by two steps for every step S went beyond the last growth.
    engine::Bounds GetBounds() override;
    void OnDimensionsChange() override;
    // Follow: the list's; Adhere: one step animated, back for a drag right or down; FollowAndAdhere:
    // the drag's end alone.
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnInit() override;
    void OnDestroy() override;

private:
    bool IsVerticalMode() const { return mode == Mode::Vertical; }
    // The content's anchored position along the axis, and the cell size along it.
    float AlongAxis(const engine::Vector2& v) const { return IsVerticalMode() ? v.y : v.x; }
    float ItemLength() const { return IsVerticalMode() ? ItemHeight() : ItemWidth(); }
    // The window's indices in order, from its start, wrapping.
    void WindowIndices(int32_t start, std::vector<int32_t>& out) const;
    // Takes a spare cell or makes one; null when the list cannot make cells.
    RenderPtr TakeRender();
    void PlaceRender(BaseRender& render, int32_t index);
    // Leaves where it stands, out of the drawn list and the index map.
    void Spare(const RenderPtr& render);

    int32_t _expandNum = 0;
    int32_t _scrollNum = 0;
    int32_t _centerIndex = -1;
    // The content stood before its origin along the axis (right, or down) at the last window.
    bool _backwards = false;
    // Steps from the origin, negative before it, at the last draw.
    int64_t _drawnLap = 0;
    UIDelegates::IntDelegate _onChange;
    // Reused by every draw: the window's indices, and the drawn list being rebuilt.
    std::vector<int32_t> _window;
    std::vector<RenderPtr> _scratch;
};
