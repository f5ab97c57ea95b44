/*
 * Keeps a fixed block of cells showing whichever rows of a larger grid are in view. OnInitView
 * measures the template and registers a frame callback; CreateSome then fills the block in
 * portions and sets isInitFinish, which scrolling and jumps wait for. From there OnValueChanged
 * turns the content's offset into a top row and hands rows across through MoveRow. SetPosByIndex
 * ties a cell to its data index, and RenderAt finds the cell again from column and row. Both rely
 * on pBottom - pTop staying equal to verticalCount.
 */
#include "ui/Core/VDraggableList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/TweenManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/LoopManager.h"
#include "ui/Core/ItemRenderType.h"
#include "ui/Util/RectSize.h"

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;

namespace {

constexpr float kJumpTime = 0.1f;
constexpr float kRestoreDelay = 0.2f;
constexpr const char* kLoopCheck = "loop_check";

// The text form reads as the whole number 0: "0", "00", "-0", " 0 ", or the number 0.
bool ReadsAsZero(const ScriptValue& value) {
    // A numeric value is decided here, so 0.0 as a number is zero while the text "0.0" is not: its
    // dot fails the digit test below.
    if (const std::optional<double> number = value.Number()) return *number == 0;
    const std::string* text = value.String();
    if (!text) return false;
    // Trims from both ends without copying. The casts in the loops are needed because isspace is
    // undefined for negative char values.
    size_t begin = 0, end = text->size();
    while (begin < end && std::isspace(static_cast<unsigned char>((*text)[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>((*text)[end - 1]))) --end;
    if (begin < end && ((*text)[begin] == '-' || (*text)[begin] == '+')) ++begin;
    // Blank text or a lone sign has no digits left; without this test all_of would call the empty
    // range zero.
    if (begin == end) return false;
    return std::all_of(text->begin() + static_cast<std::ptrdiff_t>(begin),
                       text->begin() + static_cast<std::ptrdiff_t>(end), [](char c) { return c == '0'; });
}

// Accepts a null cell, so callers can pass the result of a lookup for an index that is scrolled
// out of the block.
void ShowSelectBg(CBaseRender* cell, bool shown) {
    if (!cell) return;
    if (CSprite* background = cell->selectBg.Get()) background->GetGameObject()->SetActive(shown);
}

}  // namespace

void VDraggableList::OnInit() {
    CCanvas::OnInit();
    // A template assigned beforehand wins over the search under "Mask".
    if (renderTemplate) return;
    engine::Transform* self = GetTransform();
    if (engine::Transform* mask = self ? self->Find("Mask") : nullptr) {
        renderTemplate = mask->GetGameObject()->GetComponentInChildren<CBaseRender>(true);
    }
}

// Gives a zero size without a template or rect, which OnInitView then rejects as a cell of no
// height.
Vector2 VDraggableList::TemplateSize() const {
    const CBaseRender* cell = renderTemplate.Get();
    const RectTransform* rect = cell ? cell->GetRectTransform() : nullptr;
    return rect ? ::VeskUI::RectSize(*rect) : Vector2();
}

void VDraggableList::OnInitView(int32_t columnCount, bool multiple) {
    RemoveBlock();
    // Holds off OnValueChanged and the jumps until the new block is complete, since they assume
    // its final geometry.
    isInitFinish = false;
    SetHorizontal(false);
    SetVertical(true);
    columns = columnCount;
    mutipleSelect = multiple;
    RectTransform* content = Content();
    visibleHeight = content ? ::VeskUI::RectSize(*content).y : 0;
    // The grid's geometry is the template's size at set-up.
    _cellSize = TemplateSize();
    const float cellHeight = _cellSize.y;
    // Written as a negated comparison so that a NaN height is refused too. Returning here leaves
    // _viewReady false, so Refresh and RenderAt do nothing.
    if (!renderTemplate || columns < 1 || !(cellHeight > 0)) {
        engine::Console::Error("VDraggableList " + GetGameObject()->Name() +
                               ": no cell template, no columns or a cell of no height; nothing is made");
        return;
    }
    // The two extra rows cover the partly visible ones at the edges. A view 500 high with cells of
    // 120 gives floor(4.17) + 2 = 6 rows.
    verticalCount = static_cast<int32_t>(std::floor(visibleHeight / cellHeight)) + 2;
    pTop = 0;
    pBottom = verticalCount;
    maxVerticalCount = std::max(maxVerticalCount, verticalCount);
    nowLoadIndex = 0;
    listTotalRender = columns * verticalCount;
    // Must be set before Refresh, which returns at once without it. No cell exists yet, so that
    // call just works out the row counts and the content's size.
    _viewReady = true;
    Refresh();
    if (listTotalRender <= 0) return;
    _creating = true;
    // The callback may run after the list is gone, so it holds a Ref and asks it each time instead
    // of capturing this.
    const engine::Ref<VDraggableList> self(this);
    Qy::LoopManager::AddToFrame(_creatorKey, [self] {
        if (VDraggableList* list = self.Get()) list->CreateSome();
    });
}

void VDraggableList::CreateSome() {
    // A count of zero or less still makes one cell a frame; otherwise the creation would not end.
    // With 24 cells and 10 a frame, the frames make 10, 10 and 4.
    const int32_t perFrame = std::max(1, loadCountPerFrame);
    // The index advances even when CreateCell fails, so a bad template logs its errors and the
    // block still finishes.
    for (int32_t made = 0; made < perFrame && nowLoadIndex < listTotalRender; ++made) CreateCell(nowLoadIndex++);
    if (nowLoadIndex < listTotalRender) return;
    Qy::LoopManager::RemoveFromFrame(_creatorKey);
    _creating = false;
    isInitFinish = true;
}

// Makes the cell for one slot of the block. During creation the block stands at row 0, so position
// / columns is both the slot's row and the data row. A failure returns early and leaves the slot
// null or absent, which is why users of _renders check both the size and the pointer.
void VDraggableList::CreateCell(int32_t position) {
    std::shared_ptr<BaseRender> render = ItemRenderType::Create(itemRender);
    CBaseRender* source = renderTemplate.Get();
    if (!render || !source) {
        engine::Console::Error("VDraggableList " + GetGameObject()->Name() + ": the cell render is not a BaseRender");
        return;
    }
    engine::GameObject* go = engine::GameObject::Instantiate(source->GetGameObject());
    auto* cell = go->GetComponent<CBaseRender>();
    if (!cell) {
        engine::Console::Error("VDraggableList " + GetGameObject()->Name() + ": the template's copy has no cell");
        engine::Object::Destroy(go);
        return;
    }
    // The copy is switched on explicitly because the template may itself be kept inactive.
    go->SetActive(true);
    AddChild(go, Vector2::Zero());
    if (_luaItemRender) render->BindLuaRender(_luaItemRender, nullptr);
    // Comes before SetPosByIndex, which reaches the cell through render.Render() and returns
    // without one.
    render->SetRender(cell);
    const engine::Ref<VDraggableList> self(this);
    cell->AddClick([self](const engine::PointerEventData& eventData) {
        if (VDraggableList* list = self.Get()) list->OnCellClick(eventData);
    });
    SetPosByIndex(*render, position % columns, position / columns);
    // Grows to the slot's own position instead of appending, so a cell that failed earlier does
    // not shift the later ones.
    if (_renders.size() <= static_cast<size_t>(position)) _renders.resize(static_cast<size_t>(position) + 1);
    _renders[static_cast<size_t>(position)] = std::move(render);
}

// Rebinds a cell completely, so creation, recycling and GoToTop share it. Index has to be set
// before the background and data, which are looked up by it.
void VDraggableList::SetPosByIndex(BaseRender& render, int32_t column, int32_t row) {
    CBaseRender* cell = render.Render();
    if (!cell) return;
    const Vector2 size = _cellSize;
    const auto c = static_cast<float>(column);
    const auto r = static_cast<float>(row);
    // Measures to the middle of the cell, with y falling as rows go down. For cells of 100 × 50
    // and padding 8, column 2 of row 1 lands at x = 250 + 16 = 266 and y = -8 - 75 = -83.
    cell->GetTransform()->SetLocalPosition({(c + 0.5f) * size.x + padX * c, -padY * r - (r + 0.5f) * size.y, 0});
    cell->GetGameObject()->SetName("render_" + std::to_string(column) + "_" + std::to_string(row));
    cell->Index = column + row * columns;
    ShowSelectBg(cell, IsIndexSelected(cell->Index));
    render.SetData(IsEmptyEntry(cell->Index) ? ScriptValue() : _dataProvider[static_cast<size_t>(cell->Index)]);
}

bool VDraggableList::IsEmptyEntry(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _dataProvider.size()) return true;
    return ReadsAsZero(_dataProvider[static_cast<size_t>(index)]);
}

// Finds the cell for a grid place, or null when the row is outside the block or its slot was not
// made. With 6 rows of 4 columns, row 8 and column 1 give slot (8 mod 6) × 4 + 1 = 9.
BaseRender* VDraggableList::RenderAt(int32_t column, int32_t row) const {
    if (!_viewReady || column < 0 || column >= columns || row < pTop || row >= pBottom) return nullptr;
    const size_t slot = static_cast<size_t>((row % verticalCount) * columns + column);
    return slot < _renders.size() ? _renders[slot].get() : nullptr;
}

void VDraggableList::SetDataProvider(std::vector<ScriptValue> data) {
    _dataProvider = std::move(data);
    Refresh();
}

void VDraggableList::SetLuaDataProvider(ScriptTablePtr table) {
    _luaDataProvider = std::move(table);
    // A null table empties the grid. The cells are filled from the items taken here, not from the
    // table itself.
    SetDataProvider(_luaDataProvider ? _luaDataProvider->Items() : std::vector<ScriptValue>());
}

// Fills the cells again at the indices they already have, so the scroll position stays, then
// derives the row counts from the new data.
void VDraggableList::Refresh() {
    if (!_viewReady) return;
    for (const std::shared_ptr<BaseRender>& render : _renders) {
        const CBaseRender* cell = render ? render->Render() : nullptr;
        if (!cell) continue;
        const int32_t index = cell->Index;
        render->SetData(IsEmptyEntry(index) ? ScriptValue() : _dataProvider[static_cast<size_t>(index)]);
    }
    const auto count = static_cast<int32_t>(_dataProvider.size());
    // Rounds up, so a part-filled last row counts: 10 entries in 4 columns give 13 / 4 = 3 rows.
    // Columns is at least 1 once _viewReady is set.
    const int32_t rows = (count + columns - 1) / columns;
    maxVerticalCount = std::max(rows, verticalCount);
    // verticalCount - 2 is the number of whole rows the view holds. In a block of 6 rows, 4 rows
    // of data stay still and 5 scroll.
    isDataOverPage = rows > verticalCount - 2;
    isLock = false;
    UpdateContent();
}

void VDraggableList::UpdateContent() {
    RectTransform* content = Content();
    if (!content) return;
    if (isDataOverPage) {
        ContentChanged(false);
    } else {
        content->SetSizeDelta(Vector2::Zero());
    }
}

void VDraggableList::OnContentChange() {
    CCanvas::OnContentChange();
    // Within a page the content keeps no size of its own, whatever the cells measure, so it does
    // not scroll; it grows with the cells only past a page.
    RectTransform* content = Content();
    if (_viewReady && !isDataOverPage && content) content->SetSizeDelta(Vector2::Zero());
}

void VDraggableList::OnValueChanged(const Vector2& value) {
    CCanvas::OnValueChanged(value);
    // Moving rows while the block is being made would break CreateCell's assumption that it starts
    // at row 0.
    if (!isInitFinish) return;
    const RectTransform* content = Content();
    if (!content) return;
    // The cell height plus padding is one row's step: an offset of 300 with a step of 100 puts row
    // 3 at the top. Pulling past the top gives a negative offset, which the clamp below turns into
    // 0.
    const int32_t r = static_cast<int32_t>(content->AnchoredPosition().y / (_cellSize.y + padY));
    // Every row the change passed moves, up to the guard: a jump or a fling may pass several.
    const int32_t target = std::clamp(r, 0, std::max(0, maxVerticalCount - verticalCount + 1));
    // Each step moves the top row to just below the block. From rows 0 to 5 with target 3, rows 0,
    // 1 and 2 become 6, 7 and 8, leaving 3 to 8.
    while (pTop < target) {
        MoveRow(pTop, pBottom);
        ++pTop;
        ++pBottom;
    }
    // The mirror case: the last row held goes just above the first, so the block's height stays
    // the same.
    while (pTop > target) {
        MoveRow(pBottom - 1, pTop - 1);
        --pTop;
        --pBottom;
    }
    UpdateContent();
}

// Callers pass rows exactly verticalCount apart, so both have the same remainder and the cells
// keep their slots. Any other distance would make RenderAt return the wrong cell.
void VDraggableList::MoveRow(int32_t from, int32_t to) {
    const size_t base = static_cast<size_t>((from % verticalCount) * columns);
    for (int32_t column = 0; column < columns; ++column) {
        if (base + column >= _renders.size()) break;
        if (BaseRender* render = _renders[base + column].get()) SetPosByIndex(*render, column, to);
    }
}

void VDraggableList::SetSelectList(std::vector<int32_t> list) {
    _selectList = std::move(list);
    UpdateSelect();
}

void VDraggableList::SetLuaSelectList(const ScriptTablePtr& table) {
    std::vector<int32_t> list;
    if (table) {
        for (const ScriptValue& value : table->Items()) {
            // Fractions are cut off, so 2.9 becomes 2, and a value that is no number becomes 0.
            // Indices are taken as zero-based here.
            list.push_back(static_cast<int32_t>(value.Number().value_or(0)));
        }
    }
    SetSelectList(std::move(list));
}

bool VDraggableList::IsIndexSelected(int32_t index) const {
    return std::find(_selectList.begin(), _selectList.end(), index) != _selectList.end();
}

void VDraggableList::UpdateSelect() {
    for (const std::shared_ptr<BaseRender>& render : _renders) {
        CBaseRender* cell = render ? render->Render() : nullptr;
        if (cell) ShowSelectBg(cell, IsIndexSelected(cell->Index));
    }
}

void VDraggableList::GoToTop() {
    if (!isInitFinish) return;
    ScrollToTop(false, nullptr);
    // Cleared before the cells are placed again, because SetPosByIndex reads the selection to show
    // or hide each background.
    _selectList.clear();
    // Set outright, whatever rows the scrolling left in the block. Slot order matches rows 0 to
    // verticalCount - 1, so the loop can derive each place from the slot.
    pTop = 0;
    pBottom = verticalCount;
    for (size_t i = 0; i < _renders.size(); ++i) {
        const auto position = static_cast<int32_t>(i);
        if (_renders[i]) SetPosByIndex(*_renders[i], position % columns, position / columns);
    }
}

void VDraggableList::GoToTargetRow(int32_t row) {
    RectTransform* content = Content();
    // Refusing a second jump also protects omt: saved again mid-jump, it would record Clamped and
    // the real movement type would be lost.
    if (!isInitFinish || isScrolling || !content) return;
    engine::Tweens::Kill(content, false);
    omt = GetMovementType();
    SetMovementType(MovementType::Clamped);
    isScrolling = true;
    const engine::Ref<VDraggableList> self(this);
    // Matches the step used by SetPosByIndex, so the row's top edge meets the view's: row 3 with
    // cells of 92 and padding 8 is at 300.
    const Vector2 target{0, static_cast<float>(row) * (_cellSize.y + padY)};
    engine::Tweens::AnchoredPosition(*content, target, kJumpTime)->OnComplete([self] {
        VDraggableList* list = self.Get();
        if (!list) return;
        list->_restoreTimeout = Qy::LoopManager::SetTimeout(
            [self] {
                if (VDraggableList* waiting = self.Get()) {
                    // This timeout has already fired, so its id is dropped before EndJump, which
                    // would otherwise clear it.
                    waiting->_restoreTimeout = 0;
                    waiting->EndJump();
                }
            },
            kRestoreDelay);
    });
}

// Ends a jump from the timeout, StopMovement or OnDestroy, and may be called when none runs. It
// then returns before touching the movement type, as omt could be out of date.
void VDraggableList::EndJump() {
    if (_restoreTimeout != 0) Qy::LoopManager::ClearTimeout(_restoreTimeout);
    _restoreTimeout = 0;
    if (!isScrolling) return;
    SetMovementType(omt);
    isScrolling = false;
}

void VDraggableList::StopMovement() {
    CCanvas::StopMovement();
    // The jump's tween, if one ran, is gone without completing: nothing would restore its end.
    EndJump();
}

void VDraggableList::GoToIndex(int32_t index, bool needFocus) {
    if (!isInitFinish) {
        const engine::Ref<VDraggableList> self(this);
        // The key is captured by value as well, so the callback can unregister itself even after
        // the list is gone.
        const std::string key = GetGameObject()->Name() + kLoopCheck;
        _loopCheckKey = key;
        Qy::LoopManager::AddToFrame(key, [self, key, index, needFocus] {
            VDraggableList* list = self.Get();
            if (!list) {
                Qy::LoopManager::RemoveFromFrame(key);
                return;
            }
            if (!list->isInitFinish) return;
            Qy::LoopManager::RemoveFromFrame(key);
            list->_loopCheckKey.clear();
            list->GoToIndex(index, needFocus);
        });
        return;
    }
    // Index 9 with 4 columns goes to row 2. The selection below is applied even when the jump is
    // dropped because another one runs.
    GoToTargetRow(index / columns);
    if (needFocus) SetSelectList({index});
}

RectTransform* VDraggableList::GetRenderPos(int32_t index, bool fromScript) const {
    // Scripts count from 1: their 10 is position 9, which is column 1 of row 2 with 4 columns.
    const int32_t position = index - (fromScript ? 1 : 0);
    if (position < 0 || columns < 1) return nullptr;
    const BaseRender* render = RenderAt(position % columns, position / columns);
    return render ? render->SelfTransform() : nullptr;
}

void VDraggableList::OnCellClick(const engine::PointerEventData& eventData) {
    engine::GameObject* pressed = eventData.pointerPress.Get();
    const CBaseRender* clicked = pressed ? pressed->GetComponent<CBaseRender>() : nullptr;
    if (!clicked) return;
    const int32_t index = clicked->Index;
    // Padding cells share the grid with real ones, so a click on them must neither select nor
    // report.
    if (IsEmptyEntry(index)) return;
    const auto cellOf = [this](int32_t i) -> CBaseRender* {
        const BaseRender* render = columns > 0 ? RenderAt(i % columns, i / columns) : nullptr;
        return render ? render->Render() : nullptr;
    };
    // Multiple selection toggles the clicked index. Single selection replaces the list, so
    // clicking the selected cell again keeps it selected and still reports it.
    if (mutipleSelect) {
        const auto it = std::find(_selectList.begin(), _selectList.end(), index);
        const bool selected = it == _selectList.end();
        if (selected) {
            _selectList.push_back(index);
        } else {
            _selectList.erase(it);
        }
        ShowSelectBg(cellOf(index), selected);
    } else {
        // Indices scrolled out of the block yield null and are skipped; their cells get the right
        // background when SetPosByIndex next shows them.
        for (int32_t previous : _selectList) ShowSelectBg(cellOf(previous), false);
        _selectList.assign(1, index);
        ShowSelectBg(cellOf(index), true);
    }
    // Comes last, so a handler that reads or replaces the selection finds it already updated.
    // Deselecting is reported in the same way as selecting.
    UIDelegates::Invoke(_onSelect, index + 1);
}

// Clears the block for OnInitView to build another. Data and selection are kept, so the new cells
// pick them up as they are placed.
void VDraggableList::RemoveBlock() {
    if (_creating) Qy::LoopManager::RemoveFromFrame(_creatorKey);
    _creating = false;
    for (const std::shared_ptr<BaseRender>& render : _renders) {
        if (!render) continue;
        if (CBaseRender* cell = render->Render()) {
            // Out of the bounds at once; gone at the end of the frame.
            cell->GetGameObject()->SetActive(false);
            engine::Object::Destroy(cell->GetGameObject());
        }
        render->OnDestroy();
    }
    _renders.clear();
    _viewReady = false;
}

void VDraggableList::OnDestroy() {
    // Runs while the canvas is still whole, since it may set the movement type back.
    EndJump();
    if (!_loopCheckKey.empty()) Qy::LoopManager::RemoveFromFrame(_loopCheckKey);
    if (_creating) Qy::LoopManager::RemoveFromFrame(_creatorKey);
    _creating = false;
    // The cells go with the content; their renders are told.
    for (const std::shared_ptr<BaseRender>& render : _renders) {
        if (render) render->OnDestroy();
    }
    _renders.clear();
    // Drops the callback and script tables so that the list no longer keeps them alive.
    _onSelect = nullptr;
    _luaDataProvider = nullptr;
    _luaItemRender = nullptr;
    CCanvas::OnDestroy();
}
