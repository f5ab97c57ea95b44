/*
 * Draws data rows as copies of a cell template and opens, beneath a clicked row, another CTree
 * holding that row's children. New data marks the tree changed; the next update, or a caller that
 * needs the rows at once, goes through DrawList, which sends the old rows to a pool and places
 * them afresh. A click or a replayed path runs through OnRenderClick, which settles the selection
 * first and then closes the node's child tree or fetches one, loads its cell template and
 * configures it. Opening and closing shift the rows below and resize the trees above by the same
 * amounts, so the two must stay mirror images. Callbacks may re-enter the tree at many points,
 * hence the copied lists and shared row pointers.
 */
#include "ui/Core/CTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/ItemData.h"
#include "ui/Core/RenderFactory.h"
#include "ui/Core/ScriptEntries.h"
#include "ui/Util/RectSize.h"

using engine::RectTransform;
using engine::Vector2;
namespace reflect = engine::reflect;

namespace {

// A child tree is as wide as its cells and this much more.
constexpr float kChildTreeMargin = 10;

Vector2 SizeOf(const RectTransform* rect) { return rect ? ::VeskUI::RectSize(*rect) : Vector2(); }

}  // namespace

// ---- Settings and data

void CTree::SetTreeBgPath(const std::optional<std::string>& value) {
    // No value leaves the background as it is, an empty path hides it, and any other path shows it
    // and loads that path.
    CSprite* background = GetGameObject()->GetComponent<CSprite>();
    if (!background || !value) return;
    background->SetEnabled(!value->empty());
    if (!value->empty()) background->SetPath(*value);
}

void CTree::SetLuaDataProvider(ScriptTablePtr value) {
    _luaDataProvider = std::move(value);
    // A null table is passed on as no data at all, so rows of the previous provider go away at the
    // next draw.
    SetDataProvider(_luaDataProvider ? std::optional<DataList>(_luaDataProvider->Items()) : std::nullopt);
}

void CTree::SetDataProvider(std::optional<DataList> value) {
    _dataProvider = std::move(value);
    // Open child trees belong to rows of the old data, so they are closed here. The selection is
    // dropped without telling the deselect callback, and drawing waits for the next update.
    ClearSelect();
    _dataChanged = true;
}

int32_t CTree::DataCount() const { return ItemData::Count(_dataProvider); }

reflect::ScriptValue CTree::GetItemData(int32_t index) const { return ItemData::At(_dataProvider, index); }

// Unlike SetDataProvider this keeps the recorded selection, but the redraw still closes open child
// trees, because every drawn row passes through the pool. With updateNow the rows exist when the
// call returns.
void CTree::DataChanged(bool updateNow) {
    _dataChanged = true;
    if (updateNow) DrawList();
}

// Zero without a template, which leaves pad.y alone as the row step.
Vector2 CTree::TemplateSize() const {
    const CBaseRender* cell = renderTemplate.Get();
    return SizeOf(cell ? cell->GetRectTransform() : nullptr);
}

float CTree::ItemWidth() const { return TemplateSize().x; }
float CTree::ItemHeight() const { return TemplateSize().y; }

// Distance from the cell's left edge to its pivot: a cell 200 wide with pivot x 0.5 gives 100,
// which puts its left edge at x 0.
float CTree::ItemWidthOffset() const {
    const CBaseRender* cell = renderTemplate.Get();
    const RectTransform* rect = cell ? cell->GetRectTransform() : nullptr;
    return rect ? SizeOf(rect).x * rect->Pivot().x : 0;
}

// Distance from the pivot up to the cell's top edge, hence 1 - pivot: a cell 60 high with pivot y
// 0.25 gives 45. DrawList negates it because rows run downwards.
float CTree::ItemHeightOffset() const {
    const CBaseRender* cell = renderTemplate.Get();
    const RectTransform* rect = cell ? cell->GetRectTransform() : nullptr;
    return rect ? SizeOf(rect).y * (1 - rect->Pivot().y) : 0;
}

// From one row to the next without open child trees: height 60 and pad 5 give 65. A negative pad
// can make it zero or less, so code that divides by it tests for that first.
float CTree::RowStep() const { return ItemHeight() + pad.y; }

// ---- Selection

void CTree::CallSelectFunc(int32_t index, int32_t treeLevel, const reflect::ScriptValue& data) {
    UIDelegates::Invoke(_onSelect, index, treeLevel, data);
}

// The first entry of the list stands for the whole selection; -1 means nothing is selected.
int32_t CTree::SelectIndex() const { return hasSelectList.empty() ? -1 : hasSelectList.front(); }

void CTree::SetSelectIndex(int32_t value) {
    if (value != SelectIndex()) SetSelectList({value});
}

void CTree::SetSelectList(std::vector<int32_t> value) {
    // Through copies: a callback may change the selection while it is told.
    const std::vector<int32_t> old = hasSelectList;
    // An index in both the old and the new list is told as deselected and then as selected again.
    for (const int32_t index : old) SetRenderSelect(index, false);
    hasSelectList = value;
    // Told from last to first, so the entry SelectIndex reports comes last: for {2, 5} the
    // callback hears 5, then 2.
    for (auto it = value.rbegin(); it != value.rend(); ++it) SetRenderSelect(*it, true);
}

// Deselected rows stay in the map as false, so finding an entry is not enough.
bool CTree::IsSelected(int32_t index) const {
    const auto found = selectIndexDic.find(index);
    return found != selectIndexDic.end() && found->second;
}

void CTree::AppendSelect(int32_t index) {
    if (IsSelected(index)) return;
    // Listed before the callback runs, so a callback that reads the selection already finds this
    // index in it.
    hasSelectList.push_back(index);
    SetRenderSelect(index, true);
}

void CTree::DeSelect(int32_t index) {
    if (!IsSelected(index)) return;
    hasSelectList.erase(std::remove(hasSelectList.begin(), hasSelectList.end(), index), hasSelectList.end());
    SetRenderSelect(index, false);
}

// Resets the cells directly instead of through SetRenderSelect, so no deselect callback is told.
// The copy keeps the rows alive and the loop valid while child trees close.
void CTree::ClearSelect() {
    hasSelectList.clear();
    selectIndexDic.clear();
    const std::vector<RenderPtr> drawn = _drawingRenders;
    for (const RenderPtr& render : drawn) {
        if (CBaseRender* cell = render->Render()) cell->SetSelect(false);
    }
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) CloseChildTree(**it);
}

// The flag is recorded and the callback told even when the row is not drawn; only the highlight
// needs a cell.
void CTree::SetRenderSelect(int32_t index, bool value) {
    selectIndexDic[index] = value;
    if (TreeRender* render = RenderOf(index)) {
        if (CBaseRender* cell = render->Render()) cell->SetSelect(value);
    }
    if (value) {
        UIDelegates::Invoke(_onSelect, index, level, GetItemData(index));
    } else {
        UIDelegates::Invoke(_onDeSelect, index);
    }
}

// The first item is a row index in this tree and the rest is left on that row for its child tree.
// Path {2, 0, 1} clicks row 2 here and leaves {0, 1}; the child clicks its row 0 and leaves {1},
// and so on down. A row that is not drawn ends the replay.
void CTree::DoSelect(const DataList& path) {
    if (path.empty()) return;
    // A path given with the data is replayed on the rows that data draws.
    if (_dataChanged) DrawList();
    TreeRender* node = RenderOf(ScriptEntries::ToInt32(path.front()));
    if (!node || !node->Render()) return;
    // The tail must be copied before the click: path may be the stack held by the parent's row,
    // which OnRenderClick overwrites when it records this selection.
    node->ChildClickStack = DataList(path.begin() + 1, path.end());
    // Makes the click count as opening even on a node that is already open; a plain click there
    // would close it.
    _doSelectTag = true;
    ClickNode(*node);
}

// Sends a made-up press through the same handler as a real click, so both follow the same rules.
// The node must have a cell, which both callers check.
void CTree::ClickNode(TreeRender& node) {
    engine::PointerEventData eventData;
    eventData.pointerPress = node.Render()->GetGameObject();
    OnRenderClick(eventData);
    _doSelectTag = false;
}

// ---- Rows

TreeRender* CTree::RenderOf(int32_t index) const {
    const auto found = renderIndexDic.find(index);
    return found == renderIndexDic.end() ? nullptr : found->second.get();
}

void CTree::CalculateMaxShowNum() {
    // Rows below an open child tree are placed by hand: a new count would redraw them from the top.
    for (const RenderPtr& render : _drawingRenders) {
        if (render->IsShowChildTree()) return;
    }
    const double step = RowStep();
    // Rounded up so a partly visible row counts: a mask 250 high with step 60 gives 5. DrawList
    // adds one more row to this.
    const double rows = step > 0 ? std::ceil(MaskSize().y / step) : 1;
    const int32_t shown = std::isfinite(rows) ? static_cast<int32_t>(std::clamp<double>(rows, 0, INT32_MAX)) : 1;
    // Only marks the tree, so a resize that leaves the count unchanged costs no redraw.
    if (shown != maxShowNum) _dataChanged = true;
    maxShowNum = shown;
}

int32_t CTree::GetDrawRendererStartIndex() {
    // New data is drawn from the first row, whatever the scroll position was.
    if (_dataChanged) return 0;
    const RectTransform* content = Content();
    const double step = RowStep();
    const double y = content ? std::max(content->AnchoredPosition().y, 0.0f) : 0;
    const double row = step > 0 ? std::floor(y / step) : 0;
    const int32_t index = std::isfinite(row) ? static_cast<int32_t>(std::min<double>(row, INT32_MAX)) : 0;
    const int32_t n = DataCount();
    return n == 0 ? 0 : std::clamp(index, 0, n - 1);
}

// Positions build on the rows already placed. With step 60, row 3 at y -200 and its open child
// tree 100 high, row 5 lands at -200 - 60 - 100 - 60 = -420. With no drawn row above, it counts
// steps down from the offset.
Vector2 CTree::GetRenderPos(int32_t index, const Vector2& offset) {
    const float step = RowStep();
    // Below the nearest drawn row above, by its step and its open child tree, then a step a row.
    for (int32_t above = index - 1; above >= 0; --above) {
        const TreeRender* render = RenderOf(above);
        const RectTransform* rect = render ? render->SelfTransform() : nullptr;
        if (!rect) continue;
        CTree* child = render->IsShowChildTree() ? render->ChildTree() : nullptr;
        const float open = child ? child->Height() : 0;
        return {offset.x, rect->AnchoredPosition().y - step - open - step * static_cast<float>(index - above - 1)};
    }
    return {offset.x, offset.y - step * static_cast<float>(index)};
}

// Null only when no render object could be made, and DrawList then skips the row. Without a
// template or content the render comes back with no cell, which is why users of Render() test it.
CTree::RenderPtr CTree::CreateItemRender() {
    RenderPtr render = MakeRenderOf<TreeRender>(itemRender);
    if (!render) return nullptr;
    if (_luaItemRender) render->BindLuaRender(_luaItemRender, nullptr);
    CBaseRender* prototype = renderTemplate.Get();
    RectTransform* content = Content();
    if (!prototype || !content) return render;
    engine::GameObject* copy = engine::GameObject::Instantiate(prototype->GetGameObject(), content);
    CBaseRender* cell = copy->GetComponent<CBaseRender>();
    render->SetRender(cell);
    if (cell) {
        const engine::Ref<CTree> self(this);
        cell->AddClick([self](const engine::PointerEventData& eventData) {
            if (CTree* tree = self.Get()) tree->OnRenderClick(eventData);
        });
    }
    AddChild(copy, Vector2::Zero());
    return render;
}

void CTree::ResetRenderPool() {
    // Out of the lists first: closing and the scripts' setActive may call back into the tree.
    std::vector<RenderPtr> drawn = std::move(_drawingRenders);
    _drawingRenders.clear();
    renderIndexDic.clear();
    // The drawn list is already empty, so these closings move no rows of this tree; they still
    // take the heights off it, if it is nested, and off the trees above.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) CloseChildTree(**it);
    for (RenderPtr& render : drawn) {
        // A child tree or template still on its way for this row then finds itself unwanted and is
        // put away instead of opening under reused data.
        _loading.erase(render.get());
        render->ChildClickStack.reset();
        if (CBaseRender* cell = render->Render()) cell->SetSelect(false);
        // CloseChildTree returns early when the child tree is gone and leaves the flag set; a
        // reused row must not count as open.
        if (render->IsShowChildTree()) render->SetIsShowChildTree(false);
        render->SetActive(false);
        _availableRenders.push_back(std::move(render));
    }
}

void CTree::DrawList() {
    // Read before the flag is cleared, since the start index depends on it.
    const int32_t s = GetDrawRendererStartIndex();
    const bool changed = _dataChanged;
    if (changed) {
        _startIndex = s;
        ResetRenderPool();
        // Cleared before the rows are filled, so a change reported while they take their data
        // stays marked for the next update.
        _dataChanged = false;
    } else {
        if (s == _startIndex) return;
        _startIndex = s;
    }
    // Summed in 64 bits because maxShowNum can reach the 32-bit maximum. With 20 items and
    // maxShowNum 5, rows 0 to 5 are drawn.
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(DataCount(), static_cast<int64_t>(s) + maxShowNum + 1));
    const Vector2 offset(ItemWidthOffset(), -ItemHeightOffset());
    for (int32_t index = s; index < end; ++index) {
        if (renderIndexDic.count(index)) continue;
        RenderPtr render;
        if (!_availableRenders.empty()) {
            render = std::move(_availableRenders.back());
            _availableRenders.pop_back();
        } else {
            render = CreateItemRender();
        }
        if (!render) continue;
        render->SetLevel(level);
        render->SetData(GetItemData(index));
        renderIndexDic[index] = render;
        _drawingRenders.push_back(render);
        if (CBaseRender* cell = render->Render()) {
            // OnRenderClick finds the row through this index and AdjustPostion compares it, so a
            // pooled cell must get its new one on each reuse.
            cell->Index = index;
            if (const CBaseRender* prototype = renderTemplate.Get()) {
                cell->GetGameObject()->SetName(prototype->GetGameObject()->Name() + std::to_string(index));
            }
        }
        if (RectTransform* rect = render->SelfTransform()) {
            // Relies on the loop going upwards: the row above already stands when this one is
            // measured from it.
            const Vector2 at = GetRenderPos(index, offset);
            rect->SetAnchoredPosition3D({at.x, at.y, 0});
        }
        render->SetActive(true);
    }
    for (const RenderPtr& spare : _availableRenders) spare->SetActive(false);
    // Measured once the rows stand: spare rows shown again add no child, so nothing else would.
    if (changed) ContentChanged(true);
}

void CTree::GotoIndex(int32_t index, bool anim, CallBack callback) {
    if (index < 0 || static_cast<size_t>(index) >= _drawingRenders.size()) return;
    // Rows lie at negative y, so the scroll target is the row position negated.
    ScrollTo(-GetRenderPos(index, Vector2::Zero()), anim, std::move(callback));
}

void CTree::OnPositionChange(const Vector2&) {}

// ---- Nodes and child trees

void CTree::OnRenderClick(const engine::PointerEventData& eventData) {
    engine::GameObject* pressed = eventData.pointerPress.Get();
    const CBaseRender* cell = pressed ? pressed->GetComponent<CBaseRender>() : nullptr;
    // The index alone is not proof, as cells of other trees carry the same numbers; the row found
    // must own this very cell.
    const auto found = cell ? renderIndexDic.find(cell->Index) : renderIndexDic.end();
    if (found == renderIndexDic.end() || found->second->Render() != cell) {
        _doSelectTag = false;
        return;
    }
    // Shared ownership and a copied index, because callbacks below may redraw the tree and give
    // the cell another index.
    const RenderPtr node = found->second;
    const int32_t index = cell->Index;
    const bool opening = !node->IsShowChildTree() || _doSelectTag;
    // The clicked row is deselected along with the others, so the test below selects it afresh.
    // With row 1 open, a click on row 3 closes and deselects 1, then selects and opens 3; a second
    // click on 3 skips this block, deselects 3 and closes it.
    if (opening && autoFold) {
        const std::vector<RenderPtr> drawn = _drawingRenders;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            if (*it != node && (*it)->IsShowChildTree()) CloseChildTree(**it);
        }
        for (const RenderPtr& render : drawn) {
            if (const CBaseRender* drawnCell = render->Render()) DeSelect(drawnCell->Index);
        }
    }
    // Told before the child tree opens, so a path replayed in it is told from the top down whether
    // its templates come at once or later.
    if (IsSelected(index)) {
        DeSelect(index);
    } else {
        AppendSelect(index);
        // The parent tree remembers the path to this node, for when it opens this tree again.
        CTree* parent = parentTree.Get();
        const CBaseRender* owner = parentRender.Get();
        if (parent && owner) {
            for (const RenderPtr& render : parent->_drawingRenders) {
                const CBaseRender* parentCell = render->Render();
                if (parentCell && parentCell->Index == owner->Index) {
                    // One step is kept, and only for one row of the parent: after picking row 4
                    // under row 1, reopening row 1 clicks row 4 again. Deeper steps are lost, as
                    // closing a tree resets the stacks of its own rows.
                    render->ChildClickStack = DataList{reflect::ScriptValue::From(index)};
                } else {
                    render->ChildClickStack.reset();
                }
            }
        }
    }
    if (!opening) {
        CloseChildTree(*node);
    } else if (node->IsShowChildTree()) {
        // A replay on an open node goes on in the tree already open.
        CTree* child = node->ChildTree();
        if (child && node->ChildClickStack && !node->ChildClickStack->empty()) {
            child->DoSelect(*node->ChildClickStack);
        }
    } else if (!IsLoadingChildTree(*node)) {
        OpenChildTree(node);
    }
    _doSelectTag = false;
}

void CTree::OpenChildTree(const RenderPtr& node) {
    // A row without child data is a leaf: it is selected, but nothing opens.
    if (!node->HasChildData()) return;
    // Marked before anything is requested, since the answers may come at once and look for the
    // mark. It also keeps further clicks from starting a second load.
    _loading.insert(node.get());
    const engine::Ref<CTree> self(this);
    const std::weak_ptr<TreeRender> weakNode = node;
    // Continues once the child tree is there: its cell template comes through the agent.
    auto withTree = [self, weakNode](CTree* child) {
        CTree* tree = self.Get();
        const RenderPtr owner = weakNode.lock();
        if (!tree || !child) return;
        // The row was recycled while its tree was being made, so the tree is hidden and pooled for
        // another node.
        if (!owner || !tree->_loading.count(owner.get())) {
            tree->AddChild(child->SelfTransform(), Vector2::Zero());
            child->GetGameObject()->SetActive(false);
            tree->_availableCtree.emplace_back(child);
            return;
        }
        const engine::Ref<CTree> childRef(child);
        VeskUIAgent::LoadUITemplate(
            owner->ChildRenderName().value_or(""), [self, weakNode, childRef](const std::shared_ptr<ItemVo>& vo) {
                CTree* tree = self.Get();
                CTree* child = childRef.Get();
                const RenderPtr node = weakNode.lock();
                if (!tree || !child) return;
                engine::Object* object = vo && vo->getObject ? vo->getObject() : nullptr;
                auto* prototype = dynamic_cast<engine::GameObject*>(object);
                CBaseRender* cell = prototype ? prototype->GetComponent<CBaseRender>() : nullptr;
                // Erasing ends the wait whether or not the template came, so a later click can ask
                // again after a failed load.
                const bool wanted = node && tree->_loading.erase(node.get()) > 0;
                if (!wanted || !cell) {
                    if (object && vo->onRelease) vo->onRelease();
                    tree->AddChild(child->SelfTransform(), Vector2::Zero());
                    child->GetGameObject()->SetActive(false);
                    tree->_availableCtree.emplace_back(child);
                    return;
                }
                // The cells of the child are copies of it: the child keeps the template's reference.
                if (child->_templateItem && child->_templateItem->onRelease) child->_templateItem->onRelease();
                // Held until another template takes its place in this tree or OnDestroy releases
                // it.
                child->_templateItem = vo;
                tree->ConfigureChildTree(node, *child, *cell);
            });
    };
    // Closed trees are reused before a new one is made; entries whose tree no longer exists are
    // dropped on the way.
    while (!_availableCtree.empty()) {
        CTree* pooled = _availableCtree.back().Get();
        _availableCtree.pop_back();
        if (!pooled) continue;
        pooled->GetGameObject()->SetActive(true);
        node->SetChildTree(pooled);
        withTree(pooled);
        return;
    }
    node->CreatChildTree([withTree](engine::GameObject* go) { withTree(go ? go->GetComponent<CTree>() : nullptr); });
}

Vector2 CTree::ChildTreePos(const TreeRender& node) const {
    const RectTransform* rect = node.SelfTransform();
    if (!rect) return {};
    const Vector2 at = rect->AnchoredPosition();
    const Vector2 size = SizeOf(rect);
    // For a row with a centred pivot this is its bottom left corner moved by the offset: a 200 by
    // 60 row at (100, -30) with offset (10, 5) gives (10, -65).
    return {at.x + childTreeOffset.x - size.x * 0.5f, at.y - childTreeOffset.y - size.y * 0.5f};
}

void CTree::ConfigureChildTree(const RenderPtr& node, CTree& child, CBaseRender& cell) {
    child.level = level + 1;
    if (ScriptTablePtr cls = node->ChildLuaRenderType()) {
        child._luaItemRender = std::move(cls);
    } else {
        // A reused tree may still carry the script class of its former node, which would otherwise
        // be bound to the new rows.
        child._luaItemRender = nullptr;
        child.itemRender = node->ChildRenderType;
    }
    child.renderTemplate = &cell;
    const Vector2 cellSize = SizeOf(cell.GetRectTransform());
    child.SetWidth(cellSize.x + kChildTreeMargin);
    child.childTreeOffset = childTreeOffset;
    child.pad = childTreeOffset;
    child.parentTree = this;
    child.parentRender = node->Render();
    child.autoFold = autoFold;
    // Selections at every depth reach the same callback, which tells them apart by the level
    // passed along.
    child._onSelect = _onSelect;
    child.SetTreeBgPath(node->TreeBgPath());
    // Climbs through parentTree, so it must follow the assignment above.
    GrowAncestors(child, child.childTreeOffset.x);

    const std::optional<DataList> data = node->ChildData();
    if (const int32_t height = node->ChildTreeHeight(); height != 0) {
        child.SetHeight(static_cast<float>(height));
    } else {
        // Without a fixed height the tree is as tall as its rows, 4 rows of 60 with pad 5 giving
        // 260. It then has nothing to scroll, and canDrag off hands its drags to the parent.
        const size_t rows = data ? data->size() : 0;
        child.SetHeight((cellSize.y + child.pad.y) * static_cast<float>(rows));
        child.canDrag = false;
    }

    RectTransform* childRect = child.SelfTransform();
    AddChild(childRect, ChildTreePos(*node));
    if (childRect) childRect->SetAsLastSibling();
    child.SetDataProvider(data);
    child.ClearSelect();
    // Drawn at once instead of at the next update, because RenderOf(0) below finds nothing until
    // the rows exist.
    child.DataChanged(true);
    node->SetChildTree(&child);
    node->SetIsShowChildTree(true);

    // Must come before the replay. The child's own 260 moves the parent's rows now; a deeper tree
    // of 130 then grows the child to 390 and moves those rows by its own 130. Done afterwards, the
    // 130 would count twice.
    AdjustPostion(child, child.Height());
    if (node->ChildClickStack && !node->ChildClickStack->empty()) {
        child.DoSelect(*node->ChildClickStack);
    } else if (child.autoSelectChildFirstRender) {
        if (TreeRender* first = child.RenderOf(0); first && first->Render()) child.ClickNode(*first);
    }
}

// Does nothing for a node that is not open, so callers may pass any row. The child goes to the
// pool with its rows already returned to its own pool.
void CTree::CloseChildTree(TreeRender& node) {
    CTree* child = node.IsShowChildTree() ? node.ChildTree() : nullptr;
    if (!child) return;
    // Its own open trees first, so each height is taken away once.
    const std::vector<RenderPtr> inner = child->_drawingRenders;
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) child->CloseChildTree(**it);
    AdjustPostion(*child, -child->Height());
    // Uses the child's copy of the offset taken when it opened, so changing the parent's offset in
    // between does not unbalance the widths.
    GrowAncestors(*child, -child->childTreeOffset.x);
    child->ClearSelect();
    child->ResetRenderPool();
    child->GetGameObject()->SetActive(false);
    _availableCtree.emplace_back(child);
    node.SetChildTree(nullptr);
    node.SetIsShowChildTree(false);
}

// Positive dy makes room and negative dy takes it back. If the child of row 2 opens with dy 260,
// row 3 goes from -150 to -410 while rows 0 to 2 stay.
void CTree::AdjustPostion(CTree& child, float dy) {
    CTree* parent = child.parentTree.Get();
    if (!parent) return;
    const CBaseRender* owner = child.parentRender.Get();
    // If the owning cell is gone no index exceeds this, so no row moves, though heights are still
    // adjusted.
    const int32_t after = owner ? owner->Index : std::numeric_limits<int32_t>::max();
    // Only nested trees grow with their contents; the root keeps its height.
    if (parent->parentTree) parent->SetHeight(parent->Height() + dy);
    for (const RenderPtr& render : parent->_drawingRenders) {
        const CBaseRender* cell = render->Render();
        RectTransform* rect = render->SelfTransform();
        if (!cell || !rect || cell->Index <= after) continue;
        rect->SetAnchoredPosition(rect->AnchoredPosition() - Vector2(0, dy));
        CTree* open = render->IsShowChildTree() ? render->ChildTree() : nullptr;
        // An open child tree does not move with its row, so it is placed again from the row's new
        // position.
        if (RectTransform* openRect = open ? open->SelfTransform() : nullptr) {
            openRect->SetAnchoredPosition(parent->ChildTreePos(*render));
        }
    }
    parent->ContentChanged(false);
    // The parent has changed height by dy too, so the rows below it one level up need the same
    // shift; this ends at the root.
    AdjustPostion(*parent, dy);
}

// Widens the trees strictly between this one and the root: opening at level 2 widens the level 1
// tree, and opening right under the root widens none.
void CTree::GrowAncestors(CTree& from, float dx) {
    for (CTree* tree = from.parentTree.Get(); tree && tree->parentTree; tree = tree->parentTree.Get()) {
        tree->SetWidth(tree->Width() + dx);
    }
}

// ---- Drags

CTree* CTree::DragTarget() { return canDrag ? nullptr : parentTree.Get(); }

// A tree that may not drag passes the event up, and the parent tests itself the same way, so it
// reaches the nearest draggable tree or the root. All four handlers must forward alike, or one
// gesture would be split between trees.
void CTree::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (CTree* parent = DragTarget()) return parent->OnInitializePotentialDrag(eventData);
    CCanvas::OnInitializePotentialDrag(eventData);
}

void CTree::OnBeginDrag(engine::PointerEventData& eventData) {
    if (CTree* parent = DragTarget()) return parent->OnBeginDrag(eventData);
    CCanvas::OnBeginDrag(eventData);
}

void CTree::OnDrag(engine::PointerEventData& eventData) {
    if (CTree* parent = DragTarget()) return parent->OnDrag(eventData);
    CCanvas::OnDrag(eventData);
}

void CTree::OnEndDrag(engine::PointerEventData& eventData) {
    if (CTree* parent = DragTarget()) return parent->OnEndDrag(eventData);
    CCanvas::OnEndDrag(eventData);
}

// ---- Lifecycle

void CTree::OnInit() {
    CCanvas::OnInit();
    const engine::Ref<CTree> self(this);
    AddPositionChange([self](Vector2 pos) {
        if (CTree* tree = self.Get()) tree->OnPositionChange(pos);
    });
    CalculateMaxShowNum();
}

void CTree::OnUpdate() {
    CCanvas::OnUpdate();
    // Several changes between two updates cost a single redraw.
    if (_dataChanged) DrawList();
}

void CTree::OnDimensionsChange() {
    CCanvas::OnDimensionsChange();
    CalculateMaxShowNum();
}

void CTree::OnDestroy() {
    CCanvas::OnDestroy();
    // Out of the lists first: a script's onDestroy may call back into the tree. The pooled and open
    // child trees lie under the content and go with it.
    std::vector<RenderPtr> renders = std::move(_drawingRenders);
    renders.insert(renders.end(), std::make_move_iterator(_availableRenders.begin()),
                   std::make_move_iterator(_availableRenders.end()));
    _drawingRenders.clear();
    _availableRenders.clear();
    renderIndexDic.clear();
    selectIndexDic.clear();
    hasSelectList.clear();
    _availableCtree.clear();
    _loading.clear();
    _dataProvider.reset();
    _luaItemRender = _luaDataProvider = nullptr;
    // Dropped before the rows are destroyed, so nothing their scripts do on the way out reaches
    // the listeners.
    _onSelect = nullptr;
    _onDeSelect = nullptr;
    // Moved out of the member first, so a call back into the tree during the release cannot
    // release it twice.
    if (const std::shared_ptr<ItemVo> item = std::move(_templateItem); item && item->onRelease) item->onRelease();
    for (const RenderPtr& render : renders) render->OnDestroy();
}
