/*
 * Shows a data list as an endless row or column around a centre item. The content's position is
 * turned into whole steps scrolled, the steps modulo the data count into the centre index, and a
 * window of indices around it into cells. GetDrawRendererStartIndex stores the step count,
 * direction and centre that GetRenderGap and GetRenderPos read, so it must run before any cell is
 * placed. A position change runs DrawList, which moves only the cells that left the window, while
 * dataChanged makes it refill them all.
 */
#include "ui/Core/CLoopList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/Util/RectSize.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

void Centre(RectTransform& rect, const Vector2& anchorMin, const Vector2& anchorMax) {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(kCentre);
}

}  // namespace

// ---- Geometry

float CLoopList::Step() const { return IsVerticalMode() ? ItemHeight() + pad.y : ItemWidth() + pad.x; }

// Two cells more than are shown, but never more than there are items, so no index occurs twice in
// a window: 5 shown of 20 items draw 7, of 4 items draw 4.
int32_t CLoopList::DrawCount() const { return std::min(DataCount(), _maxShowNum + 2); }

Vector2 CLoopList::GapPos() const { return IsVerticalMode() ? Vector2(0, Step()) : Vector2(Step(), 0); }

// Adding half a step rounds to the nearest one: with step 100 and 10 items in a row, content x
// -260 gives floor(310 / 100) = 3, so item 3 is the centre. At x +260 the count is also 3 but runs
// backwards, so the centre is 10 - 3 = 7.
int32_t CLoopList::GetDrawRendererStartIndex() {
    const int32_t n = DataCount();
    if (n == 0) {
        // No item is at the centre of an empty strip.
        _centerIndex = -1;
        return 0;
    }
    const RectTransform* content = Content();
    const Vector2 p = content ? content->AnchoredPosition() : Vector2();
    const double step = Step();
    const double along = AlongAxis(p);
    _scrollNum = step > 0 ? ToIndex(std::floor((std::fabs(along) + step * 0.5) / step)) : 0;
    int32_t centre = _scrollNum % n;
    // Content moved forward along the axis (right, or down) shows the items before the first.
    _backwards = IsVerticalMode() ? p.y < 0 : p.x > 0;
    // A remainder of 0 is left alone, as n - 0 would lie outside the data.
    if (_backwards && centre >= 1) centre = n - centre;
    _centerIndex = centre;
    int32_t start = centre - std::max(0, (DrawCount() - 1) / 2);
    // One addition is enough, since half a window is shorter than the data: centre 1 with 7 of 10
    // cells starts at -2, which becomes 8.
    if (start < 0) start += n;
    return ClampIndex(start);
}

// Signed distance from the centre by the shorter way round, forward on a tie. With 10 items and
// centre 8, index 1 is at +3 and index 6 at -2. The second modulo is needed because % keeps the
// sign of a negative difference.
int32_t CLoopList::GetRenderGap(int32_t index) const {
    const int32_t n = DataCount();
    if (index < 0 || index >= n) return NO_GAP;
    const int32_t centre = std::max(_centerIndex, 0);
    const int32_t forward = ((index - centre) % n + n) % n;
    if (forward == 0) return 0;
    const int32_t backward = n - forward;
    return forward <= backward ? forward : -backward;
}

// Places a cell in the content's space, so the steps scrolled are added to its gap. In a row with
// step 100 and content x -260, the centre cell sits at 300 and appears 40 right of the middle.
// When the centre moves on by one, a cell's gap drops by one as the step count rises by one; its
// place stays the same, which lets DrawList leave it untouched.
Vector2 CLoopList::GetRenderPos(int32_t index, const Vector2& offset) {
    const int32_t gap = GetRenderGap(index);
    if (gap == NO_GAP) return offset;
    const RectTransform* content = Content();
    const Vector2 p = content ? content->AnchoredPosition() : Vector2();
    const double step = Step();
    const double s = _scrollNum;
    if (IsVerticalMode()) {
        const double y = p.y >= 0 ? -step * (gap + s) : -step * (gap - s);
        return {offset.x, offset.y + static_cast<float>(y)};
    }
    const double x = p.x >= 0 ? step * (gap - s) : step * (gap + s);
    return {offset.x + static_cast<float>(x), offset.y};
}

// Full size in the middle, falling evenly to lerpScale at half a step away and beyond. With
// lerpScale 0.6 and step 100, a cell 25 off the middle has t 0.5 and scale 0.8.
Vector3 CLoopList::GetRenderScale(const BaseRender& render) {
    if (lerpScale >= 1) return Vector3::One();
    const RectTransform* rect = render.SelfTransform();
    const engine::Mask* maskComponent = mask.Get();
    const RectTransform* space = maskComponent ? maskComponent->GetRectTransform() : ViewRect();
    if (!rect || !space) return Vector3::One();
    const Vector3 local = space->InverseTransformPoint(rect->Position());
    const float h = Step() * 0.5f;
    const float d = IsVerticalMode() ? local.y : local.x;
    const float t = h > 0 ? std::clamp(1 - std::fabs(std::clamp(d, -h, h)) / h, 0.0f, 1.0f) : 1.0f;
    const float scale = lerpScale + t * (1 - lerpScale);
    return {scale, scale, scale};
}

void CLoopList::CalculateMaxShowNum() {
    if (!engine::Application::IsPlaying()) return;
    // Room on one side of a centred item, in steps. A mask of 520 with items and steps of 100
    // gives 2.1, rounded up to 3, so 3 * 2 + 1 = 7 are shown. A step of 0 gives no finite number
    // and leaves 1.
    const double room = (AlongAxis(MaskSize()) - ItemLength()) * 0.5 / Step();
    int32_t shown = 1;
    if (std::isfinite(room)) {
        shown = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(ToIndex(std::ceil(room))) * 2 + 1, INT32_MIN, INT32_MAX));
    }
    if (shown != _maxShowNum) {
        dataChanged = true;
        OnDataChange();
    }
    _maxShowNum = std::max(shown, 1);
}

// ---- Drawing

void CLoopList::WindowIndices(int32_t start, std::vector<int32_t>& out) const {
    out.clear();
    const int32_t n = DataCount();
    const int32_t count = DrawCount();
    for (int32_t i = 0, index = start; i < count; ++i) {
        out.push_back(index);
        index = index + 1 == n ? 0 : index + 1;
    }
}

CList::RenderPtr CLoopList::TakeRender() {
    if (_availableRenders.empty()) return CreateItemRender();
    RenderPtr render = std::move(_availableRenders.back());
    _availableRenders.pop_back();
    return render;
}

// The index entry is erased only while it still names this cell; otherwise the cell that took the
// index over would be lost to the next lookup.
void CLoopList::Spare(const RenderPtr& render) {
    if (const CBaseRender* cell = render->Render()) {
        const auto held = _renderIndexDic.find(cell->Index);
        if (held != _renderIndexDic.end() && held->second == render) _renderIndexDic.erase(held);
    }
    _availableRenders.push_back(render);
}

void CLoopList::PlaceRender(BaseRender& render, int32_t index) {
    if (CBaseRender* cell = render.Render()) {
        cell->Index = index;
        cell->SetSelect(IsSelected(index));
        if (const CBaseRender* prototype = renderTemplate.Get()) {
            cell->GetGameObject()->SetName(prototype->GetGameObject()->Name() + std::to_string(index));
        }
    }
    if (RectTransform* rect = render.SelfTransform()) {
        // The anchored position sets only x and y, so this clears the depth.
        rect->SetLocalPosition(Vector3::Zero());
        rect->SetAnchoredPosition(GetRenderPos(index, Vector2::Zero()));
        // Comes after the position, because the scale is worked out from where the cell now lies.
        rect->SetLocalScale(GetRenderScale(render));
    }
    render.SetActive(true);
}

void CLoopList::DrawList() {
    if (!engine::Application::IsPlaying() || !renderTemplate) return;
    const int32_t s = GetDrawRendererStartIndex();
    const bool changed = dataChanged;
    // A lap, or a crossing of the origin, keeps the window and moves its places.
    const int64_t lap = _backwards ? -static_cast<int64_t>(_scrollNum) : _scrollNum;
    const bool moved = s != _startIndex;
    if (!changed && !moved && lap == _drawnLap) return;
    const int64_t steps = lap - _drawnLap;
    // Start and lap are stored before the callback runs, so a draw started from it compares with
    // the new values.
    _startIndex = s;
    _drawnLap = lap;
    if (changed || moved) UIDelegates::Invoke(_onChange, _centerIndex);
    const int32_t n = DataCount();
    if (changed) {
        _expandNum = 0;
        ContentChanged(true);
        ResetRenderPool(static_cast<int32_t>(_drawingRenders.size()));
        dataChanged = false;
    } else if (n < _maxShowNum) {
        // Every item is drawn and the content clamped: nothing enters or leaves.
        return;
    }
    WindowIndices(s, _window);
    // With 5 items in a window of 5, going from centre 0 to 1 turns 3, 4, 0, 1, 2 into 4, 0, 1, 2,
    // 3: cell 3 becomes spare at the front and is taken again for the back.
    if (!changed && (steps == 1 || steps == -1) && _drawingRenders.size() == _window.size()) {
        // One step: the cell at the end the content moved away from leaves, whether or not its
        // index is still in a ring no longer than the window; every other keeps its place.
        const auto leaving = steps > 0 ? _drawingRenders.begin() : _drawingRenders.end() - 1;
        const RenderPtr render = *leaving;
        _drawingRenders.erase(leaving);
        Spare(render);
    } else if (!changed) {
        // A fling may move several cells out of the window, or leave an index in it at another place.
        // Taken out of the member, so a draw a script starts from its setData finds its own.
        std::vector<RenderPtr> drawn = std::move(_scratch);
        drawn.swap(_drawingRenders);
        _drawingRenders.clear();
        for (const RenderPtr& render : drawn) {
            const CBaseRender* cell = render->Render();
            const RectTransform* rect = render->SelfTransform();
            const int32_t index = cell ? cell->Index : -1;
            const bool inWindow = std::find(_window.begin(), _window.end(), index) != _window.end();
            // Exact comparison works because an unchanged place comes from the same whole number
            // of steps.
            if (inWindow && rect && rect->AnchoredPosition() == GetRenderPos(index, Vector2::Zero())) {
                _drawingRenders.push_back(render);
            } else {
                Spare(render);
            }
        }
        drawn.clear();
        _scratch = std::move(drawn);
    }
    // The drawn list in window order, so the next step's leaving cell is at its end.
    std::vector<RenderPtr> ordered = std::move(_scratch);
    ordered.clear();
    for (const int32_t index : _window) {
        if (const auto found = _renderIndexDic.find(index); found != _renderIndexDic.end()) {
            ordered.push_back(found->second);
            continue;
        }
        const RenderPtr render = TakeRender();
        // A skipped cell leaves the drawn list shorter than the window, which keeps the next draw
        // off the one-step path.
        if (!render) continue;
        render->SetData(GetItemData(index));
        _renderIndexDic[index] = render;
        ordered.push_back(render);
        PlaceRender(*render, index);
    }
    ordered.swap(_drawingRenders);
    ordered.clear();
    _scratch = std::move(ordered);
}

void CLoopList::OnPositionChange(const Vector2&) {
    DrawList();
    if (lerpScale >= 1) return;
    // DrawList returns early while the same item stays in the centre, so the scales must follow
    // the movement here.
    for (const RenderPtr& render : _drawingRenders) {
        if (RectTransform* rect = render->SelfTransform()) rect->SetLocalScale(GetRenderScale(*render));
    }
}

// ---- Content, viewport and bounds

engine::Bounds CLoopList::GetBounds() {
    if (!contentChanged) return mBounds;
    const Vector2 maskSize = MaskSize();
    const float extent = ItemLength() + Step() * static_cast<float>(DrawCount() / 2) * 2;
    Vector2 size = IsVerticalMode() ? Vector2(maskSize.x, extent) : Vector2(extent, maskSize.y);
    if (_scrollNum != _expandNum) {
        // The size is halved into extents around the centre, so each step counts twice to add one
        // gap on either side.
        size += GapPos() * (2.0f * static_cast<float>(static_cast<int64_t>(_scrollNum) - _expandNum));
        _expandNum = _scrollNum;
    }
    mBounds.center = Vector3::Zero();
    mBounds.extents = {size.x / 2, size.y / 2, 0};
    return mBounds;
}

void CLoopList::OnContentChange() {
    GetBounds();
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    const Vector2 maskSize = MaskSize();
    const int32_t n = DataCount();
    const float step = Step();
    if (content) Centre(*content, Vector2::Zero(), Vector2::One());
    // Too few items to fill the strip, so it stops at its ends. In a row of 3 with items and steps
    // of 100, far is 250 and the viewport runs from -250 to 50.
    if (n > 0 && n < _maxShowNum) {
        SetMovementType(MovementType::Clamped);
        const float item = ItemLength();
        const float extent = item + step * static_cast<float>(DrawCount() / 2) * 2;
        const float far = static_cast<float>(n - 1) * step + item * 0.5f;
        if (IsVerticalMode()) {
            if (content) ::VeskUI::SetRectSize(*content, {::VeskUI::RectSize(*content).x, extent});
            if (viewport) {
                viewport->SetOffsetMin({-maskSize.x * 0.5f, -item * 0.5f});
                viewport->SetOffsetMax({maskSize.x * 0.5f, far});
            }
        } else {
            if (content) ::VeskUI::SetRectSize(*content, {extent, ::VeskUI::RectSize(*content).y});
            if (viewport) {
                viewport->SetOffsetMin({-far, -maskSize.y * 0.5f});
                viewport->SetOffsetMax({item * 0.5f, maskSize.y * 0.5f});
            }
        }
    } else {
        SetMovementType(MovementType::Unrestricted);
        if (content) ::VeskUI::SetRectSize(*content, maskSize);
        if (viewport) {
            viewport->SetOffsetMin({-step * 0.5f, -step * 0.5f});
            viewport->SetOffsetMax({step * 0.5f, step * 0.5f});
        }
    }
    ContentChangeDone();
}

void CLoopList::OnDimensionsChange() {
    CList::OnDimensionsChange();
    // Bounds and offsets are computed from the mask's size, so a new size makes them stale.
    ContentChanged(true);
}

// ---- Centre, drags and lifecycle

void CLoopList::SetCenterIndex(int32_t value) {
    if (value < 0 || value == _centerIndex || value >= DataCount()) return;
    // Leftover speed would carry the content away from the new centre.
    StopMovement();
    if (RectTransform* content = Content()) {
        Vector2 p = content->AnchoredPosition();
        // Measured from the origin, so laps already scrolled are dropped: item 4 with step 100
        // puts a row at x -400, which reads back as 4 steps forward.
        const float along = Step() * static_cast<float>(value);
        if (IsVerticalMode()) {
            p.y = along;
        } else {
            p.x = -along;
        }
        content->SetAnchoredPosition(p);
    }
    dataChanged = true;
    // Runs before the draw, which sizes its window by this count.
    CalculateMaxShowNum();
    DrawList();
}

void CLoopList::OnEndDrag(engine::PointerEventData& eventData) {
    switch (dragMode) {
        case DragMode::Follow:
            CList::OnEndDrag(eventData);
            return;
        case DragMode::FollowAndAdhere:
            CCanvas::OnEndDrag(eventData);
            return;
        case DragMode::Adhere:
            break;
    }
    if (DataCount() == 0) return;
    const float moved = AlongAxis(eventData.position - beginDragPos);
    // A drag of exactly the threshold does not turn the strip.
    if (std::fabs(moved) <= dragThreshold) return;
    // The content follows the pointer by one step: right shows the item before, up the one after.
    const Vector2 step = GapPos();
    Scroll(moved > 0 ? -step : step, true, nullptr);
}

void CLoopList::OnInit() {
    // Set ahead of the base's setup, so that it already finds a single row or column.
    columns = IsVerticalMode() ? 1 : 0;
    CList::OnInit();
    const Vector2 maskSize = MaskSize();
    if (RectTransform* content = Content()) {
        Centre(*content, Vector2::Zero(), Vector2::One());
        // At zero no step is scrolled and item 0 is the centre.
        content->SetAnchoredPosition(Vector2::Zero());
        ::VeskUI::SetRectSize(*content, maskSize);
    }
    if (RectTransform* viewport = Viewport()) {
        // Anchored to one point, so the offsets set in OnContentChange count from the parent's
        // middle.
        Centre(*viewport, kCentre, kCentre);
        viewport->SetAnchoredPosition(Vector2::Zero());
        ::VeskUI::SetRectSize(*viewport, maskSize);
    }
}

void CLoopList::OnDestroy() {
    CList::OnDestroy();
    _onChange = nullptr;
}
