/*
 * Scrolls a list of items through a small pool of reused cells. Positions are counted in items, so
 * 2.5 lies halfway between items 2 and 3. Dragging, the wheel, the scrollbar and the per-frame
 * Update() all go through UpdatePosition(), which leads to UpdateListPosition() to grow the pool
 * and UpdateCells() to fill, place and stack the cells. ScrollTo() either jumps or stores an
 * animation in `_autoScrollState` for Update() to play, and it sets the selection too. Selecting
 * with a scroll goes the other way, from UpdateSelection() into ScrollTo().
 */
#include "ui/Core/CFancyList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/ItemRenderType.h"
#include "ui/Util/RectSize.h"
#include "ui/Util/VeskUIUtil.h"

using engine::Vector2;
using engine::reflect::ScriptValue;
namespace Mathf = engine::Mathf;

namespace {

// A velocity below this, in items per second, has run out.
constexpr float kStopSpeed = 0.001f;
// An elastic return slower than this, in items per second, has arrived.
constexpr float kElasticRest = 0.01f;
// The rubber band's give past an end.
constexpr float kRubber = 0.55f;

// The remainder takes the sign of the index in C++, so negative ones are shifted up: -1 of 5 gives
// 4. An empty list gives 0.
int32_t CircularIndex(int32_t index, int32_t count) {
    if (count <= 0) return 0;
    const int32_t remainder = index % count;
    return remainder < 0 ? remainder + count : remainder;
}

float CircularPosition(float position, int32_t count) {
    if (count <= 0) return 0;
    const auto n = static_cast<float>(count);
    // With 5 items, 7 becomes 2, and -0.5 becomes fmod(0.5, 5) + 4 = 4.5.
    return position < 0 ? std::fmod(position + 1, n) + n - 1 : std::fmod(position, n);
}

// A check lets the value through unless it is set and says false.
bool Allowed(const UIDelegates::FloatDelegateBool& check, float value) {
    if (!check) return true;
    // Called through a copy, so the check may replace or remove itself while it runs.
    const UIDelegates::FloatDelegateBool call = check;
    return call(value);
}

// Unscaled, so slowing or pausing the game's time does not hold up a scroll.
float Now() { return engine::Engine::Instance().UnscaledTime(); }

}  // namespace

// ---- Data and cells

void CFancyList::SetDataProvider(Items data) {
    _dataProvider = std::move(data);
    // One slot per item. UpdateCells() writes slots up to the item count, so the array needs its
    // new length before anything is drawn.
    _siblingIndexArray.assign(_dataProvider.size(), 0);
    // The counter tells ApplySiblingOrder() that the moves it remembers are out of date.
    ++_siblingWrites;
    Refresh();
}

ScriptValue CFancyList::GetItemData(int32_t index) const {
    if (index < 0 || index >= DataCount()) return {};
    return _dataProvider[static_cast<size_t>(index)];
}

void CFancyList::SetLuaDataProvider(ScriptTablePtr table) {
    _luaDataProvider = nullptr;
    // Sets the selection to -1. UpdateSelection() ignores an index that is already selected, so
    // item 0 of the new data could otherwise pass for the old one.
    OnReset();
    _luaDataProvider = std::move(table);
    SetDataProvider(_luaDataProvider ? _luaDataProvider->Items() : Items());
    SetSelectIndex(0);
}

void CFancyList::SetLuaItemRender(ScriptTablePtr renderClass) {
    _luaItemRender = std::move(renderClass);
    // A template that is already set wins over the one the render class names.
    if (!_luaItemRender || renderTemplate) return;
    const ScriptValue name = _luaItemRender->Get("templateName");
    if (const std::string* path = name.String()) SetRenderTemplatePath(*path);
}

void CFancyList::SetRenderTemplatePath(const std::string& path) {
    if (path == _renderTemplatePath) return;
    renderTemplate = nullptr;
    // Stored before loading starts, as the callback compares against it and may come at once.
    _renderTemplatePath = path;
    const engine::Ref<CFancyList> self(this);
    VeskUIAgent::LoadUITemplate(path, [self, path](const std::shared_ptr<ItemVo>& item) {
        // A list gone, or since given another path, takes no reference of this one.
        CFancyList* list = self.Get();
        if (list && list->_renderTemplatePath == path) list->OnRenderTemplateLoad(item);
    });
}

void CFancyList::OnRenderTemplateLoad(const std::shared_ptr<ItemVo>& item) {
    // The earlier template's item is released before its last reference here is overwritten.
    if (_renderTemplateItemVo && _renderTemplateItemVo->onRelease) _renderTemplateItemVo->onRelease();
    _renderTemplateItemVo = item;
    engine::Object* object = item && item->getObject ? item->getObject() : nullptr;
    auto* go = dynamic_cast<engine::GameObject*>(object);
    if (!go) return;
    renderTemplate = go->GetComponent<CFancyRender>();
    // Data may have arrived first; without a template GrowPool() could make no cells for it.
    if (DataCount() > 0) Refresh();
}

Vector2 CFancyList::TemplateSize() const {
    const CFancyRender* source = renderTemplate.Get();
    const engine::RectTransform* rect = source ? source->GetRectTransform() : nullptr;
    return rect ? ::VeskUI::RectSize(*rect) * itemScale : Vector2();
}

float CFancyList::ItemWidth() const { return TemplateSize().x; }
float CFancyList::ItemHeight() const { return TemplateSize().y; }

float CFancyList::ItemWidthOffset() const {
    const CFancyRender* source = renderTemplate.Get();
    const engine::RectTransform* rect = source ? source->GetRectTransform() : nullptr;
    // Distance from the item's left edge to its pivot.
    return rect ? ItemWidth() * rect->Pivot().x : 0;
}

float CFancyList::ItemHeightOffset() const {
    const CFancyRender* source = renderTemplate.Get();
    const engine::RectTransform* rect = source ? source->GetRectTransform() : nullptr;
    // Distance from the item's top edge down to its pivot: height 100 with pivot y 0.25 gives 75.
    return rect ? ItemHeight() * (1 - rect->Pivot().y) : 0;
}

float CFancyList::ViewportSize() const {
    const engine::RectTransform* view = viewport.Get();
    if (!view) return 0;
    const Vector2 size = ::VeskUI::RectSize(*view);
    return IsVertical() ? size.y : size.x;
}

engine::RectTransform* CFancyList::Content() {
    if (!content) {
        engine::Transform* self = GetTransform();
        engine::Transform* first = self && self->ChildCount() > 0 ? self->GetChild(0) : nullptr;
        // Without an assigned content, the first child of the first child is taken and remembered.
        if (first && first->ChildCount() > 0) content = dynamic_cast<engine::RectTransform*>(first->GetChild(0));
    }
    return content.Get();
}

// ---- Layout values

void CFancyList::SetCellInterval(float value) {
    // Written this way round to turn away NaN as well. The interval is a divisor in the layout and
    // is a fraction of the viewport: 0.25 puts cells a quarter of it apart.
    if (!(value > 0)) {
        engine::Console::Error("CFancyList " + GetGameObject()->Name() + ": a cell interval must be above 0, not " +
                               std::to_string(value));
        return;
    }
    _cellInterval = value;
}

void CFancyList::SetScrollOffset(float value) {
    _scrollOffset = value;
    if (engine::Application::IsPlaying()) Refresh();
}

void CFancyList::SetLoop(bool value) {
    _loop = value;
    // A loop has no ends, and with this type CalculateOffset() returns 0, so nothing pulls the
    // position back.
    if (_loop && movementType != MovementType::Unrestricted) movementType = MovementType::Unrestricted;
}

// ---- Layout

void CFancyList::UpdateListPosition(float position, bool forceRefresh) {
    if (!_isInit) {
        Init();
        _isInit = true;
    }
    if (!(_cellInterval > 0)) return;
    _currentPosition = position;
    // The item at `position` is to sit at the scroll offset. Interval 0.2, offset 0.5 and position
    // 3 give p = 0.5: the first cell is item 1 at 0.1, and item 3 lands at 0.1 + 2 * 0.2 = 0.5.
    const float p = position - _scrollOffset / _cellInterval;
    const float first = std::ceil(p);
    const auto firstIndex = static_cast<int32_t>(first);
    const float firstPosition = (first - p) * _cellInterval;
    // Cells have to reach the viewport's end at 1. In the example above, (1 - 0.1) / 0.2 = 4.5
    // asks for 5 cells. The pool does not shrink here when fewer would do.
    if (firstPosition + _cellInterval * static_cast<float>(_pool.size()) < 1) {
        GrowPool(static_cast<int32_t>(std::ceil((1 - firstPosition) / _cellInterval)));
    }
    UpdateCells(firstPosition, firstIndex, forceRefresh);
}

// Returns false when it stops short of `size`. The cells made so far stay, and a later layout
// tries again for the rest.
bool CFancyList::GrowPool(int32_t size) {
    while (static_cast<int32_t>(_pool.size()) < size) {
        CFancyRender* source = renderTemplate.Get();
        engine::RectTransform* parent = Content();
        // Cells come once there are a template and a content to hold them.
        if (!source || !parent) return false;
        // Made before the template is copied, so a failure here leaves no stray object under the
        // content.
        std::shared_ptr<BaseRender> render = ItemRenderType::Create(itemRender);
        if (!render) {
            engine::Console::Error("CFancyList " + GetGameObject()->Name() + ": the cell render is not a BaseRender");
            return false;
        }
        engine::GameObject* go = engine::GameObject::Instantiate(source->GetGameObject(), parent);
        auto* cell = go->GetComponent<CFancyRender>();
        if (!cell) {
            engine::Console::Error("CFancyList " + GetGameObject()->Name() + ": the template's copy has no cell");
            engine::Object::Destroy(go);
            return false;
        }
        go->SetActive(true);
        if (_luaItemRender) render->BindLuaRender(_luaItemRender, _luaItemRenderOption);
        cell->IsVertical = IsVertical();
        render->SetRender(cell);
        const engine::Ref<CFancyList> self(this);
        // Holds a reference that is checked on each click instead of a bare pointer, as a cell may
        // still be clicked once the list is gone.
        cell->AddClick([self](const engine::PointerEventData& eventData) {
            if (CFancyList* list = self.Get()) list->OnCellClick(eventData);
        });
        go->GetTransform()->SetLocalScale(engine::Vector3::One() * itemScale);
        cell->Init();
        // Pool, cells and shown marks are parallel: one index means the same cell in all three.
        _pool.push_back(std::move(render));
        _cells.emplace_back(cell);
        // Neither shown nor hidden by the list yet.
        _shown.push_back(2);
    }
    return true;
}

void CFancyList::UpdateCells(float firstPosition, int32_t firstIndex, bool forceRefresh) {
    const int32_t count = DataCount();
    const auto poolSize = static_cast<int32_t>(_pool.size());
    const bool shortLoop = _loop && count < poolSize;
    const bool editor = engine::Application::IsEditor();
    const std::string templateName = editor && renderTemplate ? renderTemplate->GetGameObject()->Name() : "";
    _drawn.clear();
    for (int32_t i = 0; i < poolSize; ++i) {
        const int32_t c = firstIndex + i;
        // Each index keeps its cell while it stays in view, so a step refills just the cell that
        // left. With 5 cells, first index 3 puts items 3 to 7 in cells 3, 4, 0, 1, 2; at first
        // index 4, cell 3 takes item 8 and the others keep theirs.
        const int32_t k = CircularIndex(c, poolSize);
        BaseRender& render = *_pool[static_cast<size_t>(k)];
        CFancyRender* cell = _cells[static_cast<size_t>(k)].Get();
        if (!cell) continue;
        float position = firstPosition + static_cast<float>(i) * _cellInterval;
        int32_t dataIndex = 0;
        bool hidden = count == 0;
        if (!_loop) {
            dataIndex = c;
            hidden = hidden || c < 0 || c >= count || position > 1;
        } else if (!shortLoop) {
            dataIndex = CircularIndex(c, count);
            hidden = hidden || dataIndex >= count || position > 1;
        } else {
            // A loop with fewer items than cells shows a run of cells that starts at the selected
            // index. With 3 items, 5 cells and item 1 selected, cells 1, 2 and 3 show items 1, 2
            // and 0, while cells 4 and 0 are hidden.
            const int32_t reach = k < _selectIndex ? k + poolSize : k;
            hidden = hidden || reach - _selectIndex >= count;
            dataIndex = CircularIndex(k, count);
            // Placed by its distance along that run, since `position` was computed for index c and
            // not for this cell.
            position = _cellInterval * static_cast<float>(reach - firstIndex) + firstPosition;
        }
        char& shown = _shown[static_cast<size_t>(k)];
        if (hidden) {
            // A new cell's mark is 2, so its first pass switches it on or off whatever state it
            // was copied in.
            if (shown != 0) render.SetActive(false);
            shown = 0;
            if (editor) cell->GetGameObject()->SetName(templateName + "[x]");
            continue;
        }
        // Data is handed over when the item changed, the cell was not shown, or the caller forces
        // it. A short loop does it on each layout.
        if (shortLoop || forceRefresh || dataIndex != cell->Index || shown != 1) {
            cell->Index = dataIndex;
            render.SetActive(true);
            shown = 1;
            render.SetData(GetItemData(dataIndex));
            if (editor) cell->GetGameObject()->SetName(templateName + std::to_string(dataIndex));
            const int32_t s = _selectIndex;
            if (count > 0 && s >= 0) {
                // Stacks the selected item on top, as slots further back draw later. With 5 items
                // and item 2 selected, items 0 and 1 take slots 1 and 0, and items 2, 3 and 4 take
                // slots 4, 3 and 2.
                const int32_t slot = dataIndex < s ? s - dataIndex - 1 : count - 1 - dataIndex + s;
                if (slot >= 0 && slot < count) {
                    _siblingIndexArray[static_cast<size_t>(slot)] = dataIndex;
                    ++_siblingWrites;
                }
            }
        }
        // Selection and position can change while the item stays the same, so both are set outside
        // the test above.
        cell->SetSelect(cell->Index == _selectIndex);
        cell->UpdatePosition(position);
        _drawn.emplace_back(cell->Index, cell->GetTransform());
    }
    if (count == 0 || _selectIndex < 0 || _drawn.empty()) return;
    engine::Transform* parent = _drawn.front().second->Parent();
    if (parent) ApplySiblingOrder(*parent);
}

void CFancyList::ApplySiblingOrder(engine::Transform& parent) {
    // Later siblings draw on top: slot by slot, the cell showing the slot's item moves to the slot's
    // place (past the last child is the last).
    // The moves follow from the slots and the cells shown; with neither changed they are last
    // frame's.
    if (_siblingWrites != _movesSiblingWrites || _drawn != _movesDrawn) {
        _movesSiblingWrites = _siblingWrites;
        _movesDrawn = _drawn;
        _siblingMoves.clear();
        for (size_t slot = 0; slot < _siblingIndexArray.size(); ++slot) {
            const int32_t item = _siblingIndexArray[slot];
            for (const auto& [index, transform] : _drawn) {
                // A slot whose item has no cell at the moment adds no move.
                if (index != item) continue;
                _siblingMoves.emplace_back(slot, transform);
                break;
            }
        }
    }
    // The moves run on a copy, and only a changed order reaches the children; the same moves over
    // the same order give the same order as last time without running again.
    const std::vector<engine::Transform*>& children = parent.Children();
    if (_siblingMoves != _lastSiblingMoves || children != _lastSiblingInput) {
        _lastSiblingMoves = _siblingMoves;
        _lastSiblingInput = children;
        std::vector<engine::Transform*>& order = _lastSiblingOutput;
        order = children;
        for (const auto& [slot, transform] : _siblingMoves) {
            const auto at = std::find(order.begin(), order.end(), transform);
            // A cell that has left this parent is passed over.
            if (at == order.end()) continue;
            order.erase(at);
            // Measured after the removal: moving a to slot 7 in a, b, c leaves two entries, so the
            // place is 2 and the order b, c, a.
            const size_t place = std::min(slot, order.size());
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), transform);
        }
    }
    if (_lastSiblingOutput == children) return;
    const std::vector<engine::Transform*> order = _lastSiblingOutput;
    for (size_t i = 0; i < order.size(); ++i) {
        // Going upwards settles each place for good, as a later child moves in from behind and
        // leaves the earlier ones alone.
        if (order[i]->GetSiblingIndex() != static_cast<int32_t>(i)) order[i]->SetSiblingIndex(static_cast<int32_t>(i));
    }
}

void CFancyList::UpdatePosition(float position, bool updateScrollbar) {
    // A refused position changes nothing: neither cells, bar nor current position.
    if (!Allowed(_onPositionCheckCall, position)) return;
    UpdateListPosition(position, false);
    engine::Scrollbar* bar = scrollbar.Get();
    if (!updateScrollbar || !bar) return;
    // Silently: the bar's own listener would pull an overscrolled or looping position into range.
    const float span = std::max(static_cast<float>(DataCount() - 1), 0.0001f);
    // Five items at position 2 give 2 / 4 = 0.5. With one item the minimum span avoids a division
    // by zero.
    bar->SetValueWithoutNotify(Mathf::Clamp01(position / span));
}

float CFancyList::CalculateOffset(float position) const {
    if (movementType == MovementType::Unrestricted) return 0;
    if (position < 0) return -position;
    const auto last = static_cast<float>(LastIndex());
    if (position > last) return last - position;
    return 0;
}

// ---- Selection and scrolling

void CFancyList::UpdateSelection(int32_t index, bool scroll) {
    const int32_t count = DataCount();
    // With no items, any index from 0 up passes as valid.
    const auto outOfRange = [count](int32_t i) { return i < 0 || (count > 0 && i > count - 1); };
    if (outOfRange(index)) {
        if (outOfRange(_selectIndex)) {
            // No selection to return to: the elastic return alone, never a chase of itself.
            _autoScrollState.Reset();
            _autoScrollState.Enable = true;
            _autoScrollState.Elastic = true;
        } else {
            // Keeps the valid selection and lets the elastic return bring the position back into
            // range.
            ElasticScroll(_selectIndex);
        }
        return;
    }
    if (index == _selectIndex) return;
    if (!Allowed(_onSelectCheckCall, static_cast<float>(index))) return;
    if (scroll) {
        // ScrollTo() comes back here with `scroll` false, and that second call stores the index
        // after asking the check again.
        ScrollTo(static_cast<float>(index), duration, engine::Ease::OutCubic, nullptr);
        return;
    }
    _selectIndex = index;
    Refresh();
}

void CFancyList::ScrollToNext() {
    int32_t next = _selectIndex + 1;
    if (_loop && next > LastIndex()) next = 0;
    SetSelectIndex(next);
}

void CFancyList::ScrollToLast() {
    int32_t last = _selectIndex - 1;
    if (_loop && last < 0) last = LastIndex();
    SetSelectIndex(last);
}

void CFancyList::ScrollToPosition(float position, UIDelegates::VoidDelegate onComplete) {
    ScrollTo(position, duration, engine::Ease::OutCubic, std::move(onComplete));
}

void CFancyList::ScrollToPositionOnDuration(float position, float scrollDuration,
                                            UIDelegates::VoidDelegate onComplete) {
    ScrollTo(position, scrollDuration, engine::Ease::OutCubic, std::move(onComplete));
}

void CFancyList::ScrollTo(float position, float scrollDuration, engine::Ease ease,
                          UIDelegates::VoidDelegate onComplete) {
    const int32_t count = DataCount();
    const float target = CircularPosition(position, count);
    if (!Allowed(_onScrollCheckCall, target)) return;
    if (_loop) {
        // The shorter way round: the current position moves by a whole turn first.
        const float current = _currentPosition;
        const auto n = static_cast<float>(count);
        const auto half = static_cast<float>(count / 2);
        // The first two cases bring back a position that already lies past an end. The others
        // start when the way is longer than half the list: from 9 to 1 of 10 items, the position
        // turns into -1 and moves 2 ahead instead of 8 back.
        if (current < -0.5f) {
            UpdatePosition(current + n, true);
        } else if (current > n - 0.5f) {
            UpdatePosition(current - n, true);
        } else if (target - current > half) {
            UpdatePosition(current + n, true);
        } else if (current - target > half) {
            UpdatePosition(current - n, true);
        }
    }
    _autoScrollState.Reset();
    if (scrollDuration <= 0) {
        _velocity = 0;
        _dragging = false;
        UpdatePosition(target, true);
        // On a jump the caller's completion runs before the list's own scroll callback.
        UIDelegates::Invoke(onComplete);
        UIDelegates::Invoke(_onScroll, Mathf::RoundToInt(target));
    } else {
        _autoScrollState.Enable = true;
        _autoScrollState.Duration = scrollDuration;
        // An unset easing takes the default one.
        _autoScrollState.EasingFunction = ease == engine::Ease::Unset ? DefaultEasingFunction : ease;
        _autoScrollState.StartTime = Now();
        _autoScrollState.EndPosition = target;
        if (onComplete) _autoScrollState.OnComplete.push_back(std::move(onComplete));
        _velocity = 0;
        _scrollStartPosition = _currentPosition;
        // The callback for the direction waits in the state until EndAutoScroll() runs it. A
        // scroll to where the list already stands stores neither.
        if (_scrollStartPosition > target) {
            _autoScrollState.onLastCall = _onLastCall;
        } else if (_scrollStartPosition < target) {
            _autoScrollState.onNextCall = _onNextCall;
        }
    }
    // An animated scroll selects its target as it starts, not on arrival. False keeps
    // UpdateSelection() from starting another scroll.
    UpdateSelection(Mathf::RoundToInt(target), false);
}

void CFancyList::EndAutoScroll(float position) {
    // Moved out first, because ScrollTo() resets the state that holds them. They run last, so a
    // callback that starts a new scroll is not undone by this one ending.
    std::vector<UIDelegates::VoidDelegate> completions = std::move(_autoScrollState.OnComplete);
    const UIDelegates::VoidDelegate next = std::move(_autoScrollState.onNextCall);
    const UIDelegates::VoidDelegate last = std::move(_autoScrollState.onLastCall);
    ScrollTo(position, 0);
    for (const UIDelegates::VoidDelegate& completion : completions) UIDelegates::Invoke(completion);
    UIDelegates::Invoke(next);
    UIDelegates::Invoke(last);
}

void CFancyList::ElasticScroll(int32_t index) {
    _autoScrollState.Reset();
    _autoScrollState.Enable = true;
    _autoScrollState.Elastic = true;
    UpdateSelection(index, false);
}

CFancyList::MovementDirection CFancyList::GetMovementDirection(int32_t source, int32_t dest) const {
    const int32_t count = DataCount();
    int32_t amount = 0;
    if (movementType != MovementType::Unrestricted) {
        amount = Mathf::Clamp(dest, 0, count - 1) - source;
    } else {
        amount = CircularIndex(dest, count) - CircularIndex(source, count);
        // The shorter way round counts: from 9 to 1 of 10 items is -8, which is more than half and
        // turns into +2. An amount of 0 falls to Down or Right.
        if (std::abs(amount) > count / 2) {
            amount = amount <= 0 ? count - std::abs(amount) : -(count - std::abs(amount));
        }
    }
    if (IsVertical()) return amount > 0 ? MovementDirection::Up : MovementDirection::Down;
    return amount > 0 ? MovementDirection::Left : MovementDirection::Right;
}

void CFancyList::OnReset() {
    _currentPosition = 0;
    _selectIndex = -1;
    _autoScrollState.Reset();
    _velocity = 0;
    _scrollStartPosition = 0;
    _prevPosition = 0;
    _hold = false;
    _scrolling = false;
    _dragging = false;
}

void CFancyList::Flush() {
    if (DataCount() > 0 && !_scrolling) ScrollTo(static_cast<float>(_selectIndex), 0);
    engine::Scrollbar* bar = scrollbar.Get();
    // An id of 0 means no listener, so repeated calls attach one at most.
    if (!bar || _scrollbarListener != 0) return;
    const engine::Ref<CFancyList> self(this);
    _scrollbarListener = bar->OnValueChanged().AddListener([self](float value) {
        // With 5 items a bar value of 0.5 is position 2. False leaves the bar alone, as it is the
        // source of the change.
        if (CFancyList* list = self.Get()) list->UpdatePosition(static_cast<float>(list->LastIndex()) * value, false);
    });
}

// ---- Each frame

void CFancyList::Update() {
    const int32_t count = DataCount();
    // One of four things happens per frame: an elastic return, a timed scroll, coasting on the
    // remaining velocity, or measuring the velocity while the user moves the list.
    if (count < 1) return;
    const float dt = engine::Engine::Instance().UnscaledDeltaTime();
    const float offset = CalculateOffset(_currentPosition);
    const auto last = static_cast<float>(count - 1);
    if (_autoScrollState.Enable && _autoScrollState.Elastic) {
        // The goal is the nearer end, worked out afresh each frame; inside the range the offset is
        // 0 and the goal is the current position.
        const float position = Mathf::SmoothDamp(_currentPosition, _currentPosition + offset, _velocity, elasticity,
                                                 std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(_velocity) < kElasticRest) {
            _velocity = 0;
            // The return creeps ever closer to its goal, so once slow enough it is finished with a
            // jump to a whole item, which also resets the state.
            ScrollTo(Mathf::Clamp(Mathf::Round(position), 0.0f, last), 0);
        } else {
            UpdatePosition(position, true);
        }
    } else if (_autoScrollState.Enable) {
        const AutoScrollState& state = _autoScrollState;
        // Share of the time gone by: 0.1 s of 0.4 s gives 0.25. The lower limit on the duration
        // avoids a division by zero.
        const float f = Mathf::Clamp01((Now() - state.StartTime) / std::max(state.Duration, Mathf::Epsilon));
        const float position = _scrollStartPosition + (state.EndPosition - _scrollStartPosition) *
                                                          engine::EvaluateEase(state.EasingFunction, f);
        if (Mathf::Approximately(f, 1)) {
            EndAutoScroll(position);
        } else {
            UpdatePosition(position, true);
        }
    } else if (!_dragging && !_scrolling && (!Mathf::Approximately(offset, 0) || !Mathf::Approximately(_velocity, 0))) {
        float position = _currentPosition;
        if (movementType == MovementType::Elastic && offset != 0) {
            ElasticScroll(Mathf::Clamp(Mathf::RoundToInt(position), 0, count - 1));
        } else {
            if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a frame of 0.5 s keeps about 0.316, and two of them keep 0.1.
                _velocity *= std::pow(decelerationRate, dt);
                if (std::fabs(_velocity) < kStopSpeed) _velocity = 0;
                position += _velocity * dt;
                if (snap.Enable && std::fabs(_velocity) < snap.VelocityThreshold) {
                    // A started scroll zeroes the velocity, so the block below is skipped. If the
                    // scroll check refuses, coasting goes on.
                    ScrollTo(Mathf::Round(_currentPosition), snap.Duration, snap.Easing);
                }
            } else {
                _velocity = 0;
            }
            if (_velocity != 0) {
                if (movementType == MovementType::Clamped) {
                    position += CalculateOffset(position);
                    // Reaching an end stops the coasting; the jump places the list there and
                    // selects that item.
                    if (Mathf::Approximately(position, 0) || Mathf::Approximately(position, last)) {
                        _velocity = 0;
                        ScrollTo(position, 0);
                    }
                }
                UpdatePosition(position, true);
            }
        }
    } else if (!_autoScrollState.Enable && (_dragging || _scrolling) && inertia && dt > 0) {
        const float speed = (_currentPosition - _prevPosition) / dt;
        // Moves part of the way to the measured speed, a fifth at dt 0.02, so one jerky frame
        // before release does not decide the throw.
        _velocity += Mathf::Clamp01(dt * 10) * (speed - _velocity);
    }
    // The wheel sends no end event, so its mark lasts until the next frame's update.
    _scrolling = false;
    _prevPosition = _currentPosition;
}

// ---- Pointer input

bool CFancyList::PointerInViewport(const engine::PointerEventData& eventData, Vector2& local) const {
    const engine::RectTransform* view = viewport.Get();
    return view && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                       *view, eventData.position, eventData.PressEventCamera(), local);
}

void CFancyList::PlayVoice() const {
    if (!voiceID.empty()) VeskUIAgent::PlaySound(voiceID);
}

void CFancyList::OnPointerDown(engine::PointerEventData&) {
    if (!draggable || Animating()) return;
    _hold = true;
    // A press catches a coasting list and stops it where it is.
    _velocity = 0;
    _autoScrollState.Reset();
}

void CFancyList::OnPointerUp(engine::PointerEventData&) {
    if (!draggable || Animating()) return;
    // The mark is still set if the press did not become a drag. The press may have stopped the
    // list between two items, so it settles on the nearest.
    if (_hold && snap.Enable) {
        UpdateSelection(Mathf::Clamp(Mathf::RoundToInt(_currentPosition), 0, LastIndex()), false);
        ScrollTo(Mathf::Round(_currentPosition), snap.Duration, snap.Easing);
    }
    _hold = false;
}

void CFancyList::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!draggable || Animating()) return;
    _hold = false;
    PointerInViewport(eventData, _beginDragPointerPosition);
    _dragging = true;
    // Drags are measured from this fixed start and not summed event by event, so a skipped event
    // loses nothing.
    _scrollStartPosition = _currentPosition;
    _autoScrollState.Reset();
    UIDelegates::Invoke(_onBeginDragCall, eventData);
}

void CFancyList::OnDrag(engine::PointerEventData& eventData) {
    if (!draggable || Animating() || !_dragging) return;
    Vector2 local;
    if (!PointerInViewport(eventData, local)) return;
    const float size = ViewportSize();
    if (!(size > 0)) return;
    // Dragging up or left moves ahead. With a viewport of 400 and sensitivity 1, 100 units add
    // 0.25 items.
    const float delta = IsVertical() ? local.y - _beginDragPointerPosition.y : -(local.x - _beginDragPointerPosition.x);
    float position = _scrollStartPosition + scrollSensitivity * delta / size;
    const float offset = CalculateOffset(position);
    // Puts the position on the end first; an elastic list is then let past it by a damped amount.
    position += offset;
    if (offset != 0 && movementType == MovementType::Elastic) {
        const float s = scrollSensitivity;
        // The give grows ever more slowly and stays below the sensitivity. At sensitivity 1, a
        // drag to -1 shows as 1 - 1 / 1.55, about 0.355 past the end.
        position -= Mathf::Sign(offset) * s * (1 - 1 / (std::fabs(offset) * kRubber / s + 1));
    }
    UIDelegates::Invoke(_onDragCall, eventData);
    // The drag callback has already run when this check refuses; UpdatePosition() then asks the
    // position check as well.
    if (!Allowed(_onDragCheckCall, position)) return;
    UpdatePosition(position, true);
    const int32_t index = Mathf::Clamp(Mathf::RoundToInt(_currentPosition), 0, LastIndex());
    // Sounds once per item passed instead of on each event. The current position is read back
    // because the move may have been refused.
    if (index != _recordIndex) {
        PlayVoice();
        _recordIndex = index;
    }
}

void CFancyList::OnEndDrag(engine::PointerEventData& eventData) {
    if (!draggable || Animating()) return;
    // From the next frame on, Update() coasts with the velocity gathered during the drag.
    _dragging = false;
    UIDelegates::Invoke(_onEndDragCall, eventData);
}

void CFancyList::OnScroll(engine::PointerEventData& eventData) {
    if (!draggable || Animating()) return;
    const float size = ViewportSize();
    if (!(size > 0)) return;
    const Vector2 wheel = eventData.scrollDelta;
    float delta = wheel.x;
    // The stronger wheel axis counts, and a tie goes to the list's own axis.
    const bool turnsY =
        IsVertical() ? std::fabs(wheel.y) >= std::fabs(wheel.x) : std::fabs(wheel.y) > std::fabs(wheel.x);
    // The sign is turned so that a wheel delta of {0, -3} moves ahead by 3.
    if (turnsY) delta = -wheel.y;
    if (delta != 0) _scrolling = true;
    float position = _currentPosition + delta / size * scrollSensitivity;
    // Other types may pass an end here; an elastic one is brought back by Update().
    if (movementType == MovementType::Clamped) position += CalculateOffset(position);
    // Cancels an animated scroll; none runs while the wheel is heard.
    _autoScrollState.Reset();
    UpdatePosition(position, true);
}

void CFancyList::OnCellClick(const engine::PointerEventData& eventData) {
    engine::GameObject* pressed = eventData.pointerPress.Get();
    if (!pressed || VeskUIUtil::IsMultiTouch() || !clickable || _scrolling || _dragging || Animating()) return;
    const CBaseRender* cell = pressed->GetComponent<CBaseRender>();
    if (!cell) return;
    // Cells are reused, so the item is read from the cell at the time of the click.
    const int32_t index = cell->Index;
    if (index != _selectIndex) {
        SetSelectIndex(index);
        PlayVoice();
    } else {
        // A click on the selected item changes nothing, so it is reported directly.
        UIDelegates::Invoke(_onSelect, index);
    }
}

// ---- Lifecycle

void CFancyList::Awake() { Flush(); }

void CFancyList::OnDestroy() {
    // The bar may outlive the list, so the listener is taken off by its stored id.
    if (engine::Scrollbar* bar = scrollbar.Get(); bar && _scrollbarListener != 0) {
        bar->OnValueChanged().RemoveListener(_scrollbarListener);
    }
    _scrollbarListener = 0;
    itemRender = nullptr;
    renderTemplate = nullptr;
    _dataProvider.clear();
    _siblingIndexArray.clear();
    // Clearing the callbacks lets go of the objects and scripts they captured.
    _onSelect = nullptr;
    _onScroll = nullptr;
    _onNextCall = nullptr;
    _onLastCall = nullptr;
    _onDragCall = nullptr;
    _onBeginDragCall = nullptr;
    _onEndDragCall = nullptr;
    _onDragCheckCall = nullptr;
    _onSelectCheckCall = nullptr;
    _onScrollCheckCall = nullptr;
    _onPositionCheckCall = nullptr;
    _luaItemRender = nullptr;
    _luaItemRenderOption = nullptr;
    _luaDataProvider = nullptr;
    if (_renderTemplateItemVo && _renderTemplateItemVo->onRelease) _renderTemplateItemVo->onRelease();
    _renderTemplateItemVo = nullptr;
    // Each render is told before the pool drops its reference to it.
    for (const std::shared_ptr<BaseRender>& render : _pool) render->OnDestroy();
    _pool.clear();
    _cells.clear();
    _shown.clear();
}
