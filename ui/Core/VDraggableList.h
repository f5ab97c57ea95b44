#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "foundation/Comlib/LoopManager.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CCanvas.h"
#include "ui/Core/UIDelegates.h"

namespace engine::reflect {
struct TypeInfo;
}

struct GridCarouselScriptTypes;

// A vertical grid of `columns` cells a row. It makes one block of cells, a view's height of rows
// and two more, a few a frame through the scheduler, then keeps it: while the content scrolls, the
// row leaving the top moves to the bottom (and back), so the cells follow the view over any amount
// of data. A cell at column c of row r shows data index c + r × columns; indices are zero-based,
// except the ones reported to onSelect and taken by GetRenderPos from scripts.
//
// An entry counts as empty (the cell gets no data and takes no click) beyond the data and when its
// text form reads as the whole number 0: scripts pad their rows with zeros.
class VDraggableList : public CCanvas {
public:
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;

    // Settings.
    // The native render of each cell; none is BaseRender.
    const engine::reflect::TypeInfo* itemRender = nullptr;
    float padX = 8;
    float padY = 8;
    int32_t loadCountPerFrame = 10;
    // Found at set-up under the child "Mask" when not given; copied for every cell.
    engine::Ref<CBaseRender> renderTemplate;

    // Set up by OnInitView.
    float visibleHeight = 0;
    bool mutipleSelect = false;
    int32_t columns = 0;
    int32_t verticalCount = 0;
    int32_t maxVerticalCount = 0;
    // The rows held: pTop up to, not including, pBottom.
    int32_t pTop = 0;
    int32_t pBottom = 0;
    bool isInitFinish = false;
    int32_t nowLoadIndex = 0;
    int32_t listTotalRender = 0;
    bool isDataOverPage = false;
    bool isLock = false;
    // A row jump is running; the movement type it replaced is kept meanwhile.
    bool isScrolling = false;
    MovementType omt = MovementType::Elastic;

    // Vertical scrolling only; the block is floor(content height / cell height) + 2 rows of
    // `columns` cells, made from the next frame on. Without a template, with `columns` below 1 or
    // a cell of no height it logs an error and makes nothing. A second call replaces the block.
    void OnInitView(int32_t columns, bool multiple);
    void SetLoadCountPerFrame(int32_t count) { loadCountPerFrame = count; }

    const std::vector<engine::reflect::ScriptValue>& DataProvider() const { return _dataProvider; }
    // Stores the data and fills every cell again.
    void SetDataProvider(std::vector<engine::reflect::ScriptValue> data);
    const ScriptTablePtr& LuaDataProvider() const { return _luaDataProvider; }
    void SetLuaDataProvider(ScriptTablePtr table);
    const ScriptTablePtr& LuaItemRender() const { return _luaItemRender; }
    void SetLuaItemRender(ScriptTablePtr renderClass) { _luaItemRender = std::move(renderClass); }

    // Selected indices, zero-based.
    const std::vector<int32_t>& SelectList() const { return _selectList; }
    void SetSelectList(std::vector<int32_t> list);
    // Each array value as a whole number; the table is not kept.
    void SetLuaSelectList(const ScriptTablePtr& table);
    bool IsIndexSelected(int32_t index) const;
    // Every cell's selection background shown exactly while its index is selected.
    void UpdateSelect();

    // After set-up: the content at the top at once, no selection, the block in the first rows.
    void GoToTop();
    // After set-up: the content eases to the row in 0.1 s, clamped meanwhile; the movement type
    // comes back 0.2 s after it arrives. Dropped while a jump runs.
    void GoToTargetRow(int32_t row);
    // Before set-up it waits, a frame at a time; then the index's row, and with `needFocus` the
    // index alone selected.
    void GoToIndex(int32_t index, bool needFocus);

    // The rect of the cell showing index - 1 (from scripts) or `index`; none when no cell does.
    engine::RectTransform* GetRenderPos(int32_t index, bool fromScript) const;

    // Called with the clicked index + 1.
    void AddSelect(UIDelegates::IntDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }

    // The cells in the order they were made.
    const std::vector<std::shared_ptr<BaseRender>>& Renders() const { return _renders; }

    void OnInit() override;
    void OnValueChanged(const engine::Vector2& value) override;
    void OnContentChange() override;
    void StopMovement() override;
    void OnDestroy() override;

private:
    friend struct GridCarouselScriptTypes;

    // One frame of the block's making.
    void CreateSome();
    void CreateCell(int32_t position);
    // The cell's place, name, index, selection background and data for column and row.
    void SetPosByIndex(BaseRender& render, int32_t column, int32_t row);
    void MoveRow(int32_t from, int32_t to);
    void UpdateContent();
    void Refresh();
    void OnCellClick(const engine::PointerEventData& eventData);
    bool IsEmptyEntry(int32_t index) const;
    BaseRender* RenderAt(int32_t column, int32_t row) const;
    void RemoveBlock();
    void EndJump();
    engine::Vector2 TemplateSize() const;

    std::vector<engine::reflect::ScriptValue> _dataProvider;
    ScriptTablePtr _luaDataProvider;
    ScriptTablePtr _luaItemRender;
    std::vector<int32_t> _selectList;
    UIDelegates::IntDelegate _onSelect;
    // Slot (row mod verticalCount) × columns + column: a row moved by the recycling keeps its slot.
    std::vector<std::shared_ptr<BaseRender>> _renders;
    // OnInitView succeeded: there is a block to lay out.
    bool _viewReady = false;
    engine::Vector2 _cellSize;
    bool _creating = false;
    // The creator's frame key: the list itself.
    const Qy::LoopKey _creatorKey{this};
    // The frame key of a GoToIndex waiting for the block; empty when none waits.
    std::string _loopCheckKey;
    int32_t _restoreTimeout = 0;
};
