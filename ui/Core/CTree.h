#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CCanvas.h"
#include "ui/Core/CList.h"
#include "ui/Core/TreeRender.h"
#include "ui/Core/UIDelegates.h"

class ItemVo;

namespace engine::reflect {
struct TypeInfo;
}

// A vertical, expandable multi-level list. Each level is a tree of its own: clicking a node whose
// render has child data opens a child tree (pooled per parent, else made from the tree template)
// inside this tree's content under the node, and the rows below move down by its height; closing
// moves them back, and every tree between it and the top grows or shrinks with it. The node's
// keys (TreeRender) give the child data, cell template, render class, height and background.
//
// A tree draws only after a data change, its rows 0 ... maxShowNum from the content's top.
class CTree : public CCanvas {
public:
    using DataList = std::vector<engine::reflect::ScriptValue>;
    using RenderPtr = std::shared_ptr<TreeRender>;
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;
    // Index, level, data.
    using SelectDelegate = std::function<void(int32_t, int32_t, const engine::reflect::ScriptValue&)>;

    // Stored.
    CList::DragMode dragMode = CList::DragMode::Follow;
    float dragThreshold = 0.25f;
    // pad.y is the gap between rows.
    engine::Vector2 pad;
    engine::Ref<CBaseRender> renderTemplate;
    // Where a child tree sits from its node's bottom left, and the width each level adds to the
    // trees above it.
    engine::Vector2 childTreeOffset;
    // Opening a node closes the tree's other open nodes and clears their selection.
    bool autoFold = false;
    // A newly opened child tree clicks its first node.
    bool autoSelectChildFirstRender = false;
    // The native render type; null is TreeRender. A type that is no TreeRender gives no nodes.
    const engine::reflect::TypeInfo* itemRender = nullptr;
    // Depth, the top tree 1.
    int32_t level = 1;
    // False: drags go to the parent tree.
    bool canDrag = true;
    engine::Ref<CTree> parentTree;
    engine::Ref<CBaseRender> parentRender;

    const ScriptTablePtr& LuaItemRender() const { return _luaItemRender; }
    void SetLuaItemRender(ScriptTablePtr value) { _luaItemRender = std::move(value); }
    // "" switches the tree's own sprite background off; another path becomes its sprite path.
    void SetTreeBgPath(const std::optional<std::string>& value);
    const ScriptTablePtr& LuaDataProvider() const { return _luaDataProvider; }
    void SetLuaDataProvider(ScriptTablePtr value);
    // Setting clears the selection, closing the open child trees, and redraws at the next frame.
    const std::optional<DataList>& DataProvider() const { return _dataProvider; }
    void SetDataProvider(std::optional<DataList> value);
    int32_t DataCount() const;
    // Nil outside the data.
    engine::reflect::ScriptValue GetItemData(int32_t index) const;
    void DataChanged(bool updateNow);

    // As the list's, without an item scale.
    float ItemWidth() const;
    float ItemHeight() const;
    float ItemWidthOffset() const;
    float ItemHeightOffset() const;
    engine::Vector2 ItemOffset() const { return {ItemWidthOffset(), -ItemHeightOffset()}; }

    // One callback per slot; adding replaces.
    void AddSelect(SelectDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void CallSelectFunc(int32_t index, int32_t level, const engine::reflect::ScriptValue& data);
    void AddDeSelect(UIDelegates::IntDelegate callback) { _onDeSelect = std::move(callback); }
    void RemoveDeSelect() { _onDeSelect = nullptr; }

    const std::vector<int32_t>& SelectList() const { return hasSelectList; }
    // Every old index unselected, then the new ones selected from the last to the first.
    void SetSelectList(std::vector<int32_t> value);
    bool IsSelected(int32_t index) const;
    void AppendSelect(int32_t index);
    void DeSelect(int32_t index);
    // Empties the selection without telling anyone and closes every open child tree.
    void ClearSelect();
    // Records the flag, shows it on the drawn node, then tells onSelect(index, level, data) or
    // onDeSelect(index).
    void SetRenderSelect(int32_t index, bool value);
    // Replays a click path: the node at the first index is clicked, the rest kept for its child tree;
    // a tree whose data changed draws first.
    void DoSelect(const DataList& path);

    // The node drawn for an index, null when none is.
    TreeRender* RenderOf(int32_t index) const;
    const std::vector<RenderPtr>& DrawingRenders() const { return _drawingRenders; }
    const std::unordered_map<int32_t, RenderPtr>& RenderIndexDic() const { return renderIndexDic; }
    int32_t MaxShowNum() const { return maxShowNum; }
    // A node's child tree is being made or its cell template loaded.
    bool IsLoadingChildTree(const TreeRender& node) const { return _loading.count(&node) > 0; }

    // Virtual operations, in this order, after the canvas's.

    // Scrolls to the index's row when it is below the number of drawn nodes.
    virtual void GotoIndex(int32_t index, bool anim, CallBack callback);
    virtual void GotoIndex() {}
    virtual int32_t SelectIndex() const;
    virtual void SetSelectIndex(int32_t value);
    // Nothing: the tree draws after data changes alone.
    virtual void OnPositionChange(const engine::Vector2& pos);
    // Opens or closes the node's child tree, then toggles its selection.
    virtual void OnRenderClick(const engine::PointerEventData& eventData);
    // Rows that fit in the mask; kept while a child tree is open. A change redraws.
    virtual void CalculateMaxShowNum();
    // Below the nearest drawn row above by its step and its open child tree's height; row 0 at
    // `offset`.
    virtual engine::Vector2 GetRenderPos(int32_t index, const engine::Vector2& offset);
    virtual RenderPtr CreateItemRender();
    virtual int32_t GetDrawRendererStartIndex();
    // Every drawn node closed, unselected, hidden and made spare.
    virtual void ResetRenderPool();

    void DrawList();

    void OnInit() override;
    void OnUpdate() override;
    void OnDimensionsChange() override;
    // Without canDrag a child tree hands its drags to its parent.
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDestroy() override;

private:
    CTree* DragTarget();
    float RowStep() const;
    engine::Vector2 TemplateSize() const;
    void OpenChildTree(const RenderPtr& node);
    void ConfigureChildTree(const RenderPtr& node, CTree& child, CBaseRender& cell);
    void CloseChildTree(TreeRender& node);
    // Where a node's child tree stands in this tree's content.
    engine::Vector2 ChildTreePos(const TreeRender& node) const;
    // Moves what follows the child tree's node, in every tree up to the top, by dy.
    static void AdjustPostion(CTree& child, float dy);
    // Gives its width change to every tree above `from` that has a parent.
    static void GrowAncestors(CTree& from, float dx);
    void ClickNode(TreeRender& node);

    bool _doSelectTag = false;
    int32_t maxShowNum = 0;
    bool _dataChanged = true;
    int32_t _startIndex = -1;
    ScriptTablePtr _luaItemRender;
    ScriptTablePtr _luaDataProvider;
    std::optional<DataList> _dataProvider;
    SelectDelegate _onSelect;
    UIDelegates::IntDelegate _onDeSelect;
    std::vector<int32_t> hasSelectList;
    std::vector<RenderPtr> _drawingRenders;
    std::vector<RenderPtr> _availableRenders;
    std::unordered_map<int32_t, RenderPtr> renderIndexDic;
    std::unordered_map<int32_t, bool> selectIndexDic;
    std::vector<engine::Ref<CTree>> _availableCtree;
    // Nodes whose child tree is on its way.
    std::unordered_set<const TreeRender*> _loading;
    // The template this tree's cells are copies of, when its parent loaded it; given back when the
    // tree takes another or goes.
    std::shared_ptr<ItemVo> _templateItem;
};
