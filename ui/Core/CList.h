#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CCanvas.h"
#include "ui/Core/UIDelegates.h"

namespace engine::reflect {
struct TypeInfo;
}

// The toolkit's list and grid: shows a data list through copies of one cell template, each paired
// with an item render (bound to the script render class when one is set), and makes cells only for
// the visible window, the shown count plus one row. Cells lie in one row (columns 0), one column
// (columns 1) or a grid of that many columns, from the content's top left downwards.
//
// With `reuseItem` the cells form a ring of maxShowNum + one row: data index i always shows in the
// ring's cell at position i mod ring size, so a scroll by one row resets only the row that entered.
// Without it every index drawn keeps a cell of its own until the data shrinks. A spare cell is
// parked at (10000, 10000) instead of being hidden.
//
// The loop list, the tree, the grid list and the combo box derive from it; the virtual operations
// are declared in the order they expect.
class CList : public CCanvas {
public:
    enum class DragMode : int32_t { Follow = 0, Adhere = 1, FollowAndAdhere = 2 };

    using DataList = std::vector<engine::reflect::ScriptValue>;
    using RenderPtr = std::shared_ptr<BaseRender>;
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;

    static constexpr const char* SELECT_FULL = "可选择数量已达到上限";
    // Where a spare cell waits, in the content's anchored coordinates.
    static constexpr engine::Vector2 PARK_POSITION{10000, 10000};

    // 0: one row; 1: one column; 2 or more: a vertical grid of that many columns.
    int32_t columns = 0;
    bool autoColums = false;
    // Gaps between cells (x between columns, y between rows), the margin before the first cell (x
    // from the left, y from the top) and the one after the last, added to the content's size.
    engine::Vector2 pad;
    engine::Vector2 leftTop;
    engine::Vector2 rightBottom;
    // Of every cell and of the cell size.
    float itemScale = 1;
    // Above 0 the data keeps only its last dataCountLimit entries.
    int32_t dataCountLimit = 0;
    // 0: any number; 1: one; n: at most n.
    int32_t maxSelectNum = 1;
    // With single selection, clicking the selected cell selects it again instead of deselecting.
    bool canReselect1 = true;
    // Centre the cells on an axis where they all fit in the view.
    bool autoCenter = false;
    DragMode dragMode = DragMode::Follow;
    // Adhere: pointer travel in screen units; FollowAndAdhere: the fraction of a cell.
    float dragThreshold = 0.25f;
    // Its rect's size, times itemScale, is the cell size.
    engine::Ref<CBaseRender> renderTemplate;
    // The list wires the cells' clicks and long presses and shows the selection on them.
    bool managerRenderSelect = true;
    // Selection changes reach the drawn cells.
    bool needSelectItem = true;
    bool reuseItem = true;
    float minBarSize = 0.08f;
    // The native render type made for each cell; null is BaseRender. A type that is no BaseRender
    // gives no cells.
    const engine::reflect::TypeInfo* itemRender = nullptr;
    // Played when a scroll changes the first drawn index.
    std::string voiceID;

    // A different path clears the template and loads it through the agent; only the result for the
    // path set last is taken.
    const std::string& RenderTemplatePath() const { return _renderTemplatePath; }
    void SetRenderTemplatePath(const std::string& value);
    // Played with each selection.
    const std::string& Sound() const { return _sound; }
    void SetSound(std::string value) { _sound = std::move(value); }

    // Without a template yet, a text "templateName" of the class becomes the template path.
    const ScriptTablePtr& LuaItemRender() const { return _luaItemRender; }
    void SetLuaItemRender(ScriptTablePtr value);
    // Handed to the class's "new"; a number "nScale" becomes itemScale.
    const ScriptTablePtr& LuaItemRenderOption() const { return _luaItemRenderOption; }
    void SetLuaItemRenderOption(ScriptTablePtr value);
    // Sets DataProvider to the table's array values.
    const ScriptTablePtr& LuaDataProvider() const { return _luaDataProvider; }
    void SetLuaDataProvider(ScriptTablePtr value);

    // Setting cuts the list to dataCountLimit and clears the selection without telling anyone.
    const std::optional<DataList>& DataProvider() const { return _dataProvider; }
    void SetDataProvider(std::optional<DataList> value);
    void SetDataPrivide(const engine::reflect::ScriptValue&) {}
    int32_t DataCount() const;
    // Nil outside the data.
    engine::reflect::ScriptValue GetItemData(int32_t index) const;
    // With goTo, GotoIndex(last index, anim).
    void AppendData(engine::reflect::ScriptValue vo, bool goTo, bool anim);
    // With goTo, GotoIndex(the count before appending, anim).
    void AppendDataList(DataList list, bool goTo, bool anim);
    // Redraws at the next frame, or at once with updateNow.
    void DataChanged(bool updateNow);

    // The cell size: the template's times itemScale, 0 without a template. The offsets move a cell's
    // pivot so that its top left lies where GetRenderPos puts a cell.
    float ItemWidth() const;
    float ItemHeight() const;
    float ItemWidthOffset() const;
    float ItemHeightOffset() const;
    engine::Vector2 ItemOffset() const { return {ItemWidthOffset(), -ItemHeightOffset()}; }

    const std::vector<int32_t>& SelectList() const { return _selectList; }
    // Every old index is unselected, then every new one (cut to maxSelectNum) selected, each in
    // list order.
    void SetSelectList(std::vector<int32_t> value);
    void SetLuaSelectList(const ScriptTablePtr& value);
    bool IsSelected(int32_t index) const;
    void AppendSelect(int32_t index);
    void DeSelect(int32_t index);

    const std::vector<RenderPtr>& DrawingRenders() const { return _drawingRenders; }
    int32_t getStartIndex() const { return _startIndex; }
    int32_t MaxShowNum() const { return _maxShowNum; }
    // To 0 ... count - 1; 0 for an empty list.
    int32_t ClampIndex(int32_t index) const;
    // Where the cells are centred while autoCenter; (0, 0) where they do not fit.
    engine::Vector2 CalculateCenterOffest();
    // The cell showing a data index, null when none does.
    BaseRender* RenderOf(int32_t index) const;
    // A fresh instance of itemRender, as a cell gets one; null when the type is no BaseRender.
    RenderPtr NewItemRender() const;

    // One callback per slot; adding replaces.
    void AddSelect(UIDelegates::IntDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void AddDeSelect(UIDelegates::IntDelegate callback) { _onDeSelect = std::move(callback); }
    void RemoveDeSelect() { _onDeSelect = nullptr; }
    void AddFirstLongClick(UIDelegates::IntDelegate callback) { _onFirstLongClick = std::move(callback); }
    void RemoveFirstLongClick() { _onFirstLongClick = nullptr; }
    // Called with the data count when a drag ends past the list's end.
    void AddDataRequest(UIDelegates::IntDelegate callback) { _onDataRequest = std::move(callback); }
    void RemoveDataRequest() { _onDataRequest = nullptr; }
    // Called with the index a drag paged to, once the scroll there ends.
    void AddAdhere(UIDelegates::IntDelegate callback) { _onAdhere = std::move(callback); }
    void RemoveAdhere() { _onAdhere = nullptr; }
    // After every draw.
    void AddDraw(UIDelegates::VoidDelegate callback) { _onDraw = std::move(callback); }
    void RemoveDraw() { _onDraw = nullptr; }

    // Virtual operations, in this order, after the canvas's.

    // The first selected index, -1 when none; setting another makes it the only selection.
    virtual int32_t SelectIndex() const;
    virtual void SetSelectIndex(int32_t value);
    // Scrolls the content so the index's cell lies at the top left (clamped as the canvas clamps),
    // drawing first when the data changed. Without anim it redraws at once; then the callback.
    virtual void GotoIndex(int32_t index, bool anim, CallBack callback);
    virtual void MoveStep(int32_t step, bool anim, CallBack callback);
    // Each position change of the scroll view: DrawList.
    virtual void OnPositionChange(const engine::Vector2& pos);
    virtual void OnDataChange() {}
    // Draws the window's cells; only while playing and with a template. A scroll resets only the
    // indices that entered; a data change resets every cell of the window.
    virtual void DrawList();
    // Anchored position of an index's cell, `offset` added.
    virtual engine::Vector2 GetRenderPos(int32_t index, const engine::Vector2& offset);
    // Parks up to `num` cells from the end of the drawn ones and makes them spare.
    virtual void ResetRenderPool(int32_t num);
    // A cell under the content, bound and attached; null when itemRender is no BaseRender. A class
    // without "new" throws, its copied cell already destroyed.
    virtual RenderPtr CreateItemRender();
    virtual void OnRenderClick(const engine::PointerEventData& eventData);
    virtual void onRenderLongClick(int32_t index);
    // The first index the content's position shows, clamped.
    virtual int32_t GetDrawRendererStartIndex();
    // The cells that fit in the mask along the scroll axis, at least 1; a change redraws.
    virtual void CalculateMaxShowNum();

    void OnInit() override;
    void OnValueChanged(const engine::Vector2& value) override;
    void OnUpdate() override;
    // From the data count alone, recomputed only while the data changed; never below the view.
    engine::Bounds GetBounds() override;
    void OnDimensionsChange() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    // Sets the selected flag, shows it on the index's cell, and tells the select or deselect slot.
    void SetRenderSelect(int32_t index, bool value);
    void ResetRender(BaseRender& render, int32_t index, const engine::Vector2& offset);
    void Park(BaseRender& render) const;

    bool dataChanged = true;
    int32_t _maxShowNum = 0;
    int32_t _startIndex = -1;
    engine::Vector2 beginDragPos;

private:
    // The template's rect size and pivot.
    struct CellMetrics {
        engine::Vector2 size;
        engine::Vector2 pivot;
    };
    CellMetrics TemplateMetrics() const;

    RenderPtr GetOneRender(int32_t index);
    void CutToLimit();
    void OnTemplateLoaded(const std::shared_ptr<ItemVo>& vo);
    void Adhere(int32_t target);
    void ReleaseTemplateItem();

    std::vector<int32_t> _selectList;
    std::unordered_map<int32_t, bool> _selectIndexDic;
    std::optional<DataList> _dataProvider;
    ScriptTablePtr _luaItemRender;
    ScriptTablePtr _luaItemRenderOption;
    ScriptTablePtr _luaDataProvider;
    UIDelegates::IntDelegate _onSelect, _onDeSelect, _onDataRequest, _onAdhere, _onFirstLongClick;
    UIDelegates::VoidDelegate _onDraw;
    std::vector<RenderPtr> _drawingRenders;
    std::vector<RenderPtr> _availableRenders;
    std::unordered_map<int32_t, RenderPtr> _renderIndexDic;
    std::string _sound;
    std::string _renderTemplatePath;
    std::shared_ptr<ItemVo> _renderTemplateItemVo;
    int32_t _preDataCount = 0;
    // Read once per draw: every cell of a draw is placed from the same template.
    std::optional<CellMetrics> _drawMetrics;
};
