#include "ui/Core/CList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/ItemRenderType.h"
#include "ui/Core/ScriptEntries.h"
#include "ui/Util/RectSize.h"
#include "ui/Util/VeskUIUtil.h"

using engine::RectTransform;
using engine::Vector2;
namespace reflect = engine::reflect;

namespace {

// Extra room the centring allows, so a window that fits exactly counts as fitting.
constexpr float kCentreSlack = 0.01f;

// A count or index from a float: truncated toward zero and held to the int range; 0 for an
// infinite or undefined value, which a zero cell step gives.
int32_t ToIndex(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

// The render type's instance as a BaseRender; null when the type is none.
Vector2 SizeOf(const RectTransform* rect) { return rect ? ::VeskUI::RectSize(*rect) : Vector2(); }

}  // namespace

// ---- Template and script tables

void CList::SetRenderTemplatePath(const std::string& value) {
    if (value == _renderTemplatePath) return;
    _renderTemplatePath = value;
    renderTemplate = nullptr;
    if (value.empty()) return;
    const engine::Ref<CList> self(this);
    VeskUIAgent::LoadUITemplate(value, [self](const std::shared_ptr<ItemVo>& vo) {
        if (CList* list = self.Get()) list->OnTemplateLoaded(vo);
    });
}

void CList::OnTemplateLoaded(const std::shared_ptr<ItemVo>& vo) {
    // A pooled bundle completes at once, so an older request may finish after a newer one: only
    // the template the path names now is taken, and the others leave without a reference.
    if (!vo || _renderTemplatePath.empty() || !vo->EqualUrl(_renderTemplatePath)) return;
    ReleaseTemplateItem();
    _renderTemplateItemVo = vo;
    auto* go = dynamic_cast<engine::GameObject*>(vo->getObject ? vo->getObject() : nullptr);
    if (go) renderTemplate = go->GetComponent<CBaseRender>();
    CalculateMaxShowNum();
}

void CList::ReleaseTemplateItem() {
    const std::shared_ptr<ItemVo> old = std::move(_renderTemplateItemVo);
    if (old && old->onRelease) old->onRelease();
}

void CList::SetLuaItemRender(ScriptTablePtr value) {
    _luaItemRender = std::move(value);
    if (!_luaItemRender || renderTemplate) return;
    const reflect::ScriptValue name = _luaItemRender->Get("templateName");
    if (const std::string* path = name.String()) SetRenderTemplatePath(*path);
}

void CList::SetLuaItemRenderOption(ScriptTablePtr value) {
    _luaItemRenderOption = std::move(value);
    if (!_luaItemRenderOption) return;
    if (const std::optional<double> scale = _luaItemRenderOption->Get("nScale").Number()) {
        itemScale = static_cast<float>(*scale);
    }
}

void CList::SetLuaDataProvider(ScriptTablePtr value) {
    _luaDataProvider = std::move(value);
    SetDataProvider(_luaDataProvider ? std::optional<DataList>(_luaDataProvider->Items()) : std::nullopt);
}

// ---- Data

void CList::CutToLimit() {
    if (dataCountLimit <= 0 || !_dataProvider) return;
    DataList& data = *_dataProvider;
    const size_t limit = static_cast<size_t>(dataCountLimit);
    if (data.size() > limit) data.erase(data.begin(), data.end() - static_cast<std::ptrdiff_t>(limit));
}

void CList::SetDataProvider(std::optional<DataList> value) {
    _dataProvider = std::move(value);
    CutToLimit();
    _selectList.clear();
    _selectIndexDic.clear();
    dataChanged = true;
    OnDataChange();
}

int32_t CList::DataCount() const {
    return _dataProvider ? static_cast<int32_t>(std::min<size_t>(_dataProvider->size(), INT32_MAX)) : 0;
}

reflect::ScriptValue CList::GetItemData(int32_t index) const {
    if (!_dataProvider || index < 0 || index >= DataCount()) return {};
    return (*_dataProvider)[static_cast<size_t>(index)];
}

void CList::AppendData(reflect::ScriptValue vo, bool goTo, bool anim) {
    if (!_dataProvider) _dataProvider.emplace();
    _dataProvider->push_back(std::move(vo));
    CutToLimit();
    dataChanged = true;
    OnDataChange();
    if (goTo) GotoIndex(DataCount() - 1, anim, nullptr);
}

void CList::AppendDataList(DataList list, bool goTo, bool anim) {
    if (!_dataProvider) _dataProvider.emplace();
    const int32_t before = DataCount();
    for (reflect::ScriptValue& vo : list) {
        _dataProvider->push_back(std::move(vo));
        CutToLimit();
    }
    dataChanged = true;
    OnDataChange();
    if (goTo) GotoIndex(before, anim, nullptr);
}

void CList::DataChanged(bool updateNow) {
    dataChanged = true;
    OnDataChange();
    if (!updateNow) return;
    CalculateMaxShowNum();
    DrawList();
}

// ---- Geometry

CList::CellMetrics CList::TemplateMetrics() const {
    if (_drawMetrics) return *_drawMetrics;
    const CBaseRender* cell = renderTemplate.Get();
    const RectTransform* rect = cell ? cell->GetRectTransform() : nullptr;
    return rect ? CellMetrics{SizeOf(rect), rect->Pivot()} : CellMetrics{};
}

float CList::ItemWidth() const { return TemplateMetrics().size.x * itemScale; }

float CList::ItemHeight() const { return TemplateMetrics().size.y * itemScale; }

float CList::ItemWidthOffset() const {
    const CellMetrics metrics = TemplateMetrics();
    return metrics.size.x * itemScale * metrics.pivot.x;
}

float CList::ItemHeightOffset() const {
    const CellMetrics metrics = TemplateMetrics();
    return metrics.size.y * itemScale * (1 - metrics.pivot.y);
}

int32_t CList::ClampIndex(int32_t index) const {
    const int32_t count = DataCount();
    return count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

void CList::CalculateMaxShowNum() {
    if (!engine::Application::IsPlaying()) return;
    const Vector2 maskSize = MaskSize();
    int32_t shown = 1;
    // Without a template nothing is drawn, whatever the gaps: one cell stands for the window.
    if (renderTemplate) {
        const bool alongY = columns != 0;
        const double step = alongY ? ItemHeight() + pad.y : ItemWidth() + pad.x;
        const double room = alongY ? maskSize.y - leftTop.y : maskSize.x - leftTop.x;
        shown = step > 0 ? ToIndex(std::ceil(room / step)) : 1;
        if (alongY && columns != 1) shown = ToIndex(static_cast<double>(shown) * columns);
    }
    if (shown != _maxShowNum) {
        dataChanged = true;
        OnDataChange();
    }
    _maxShowNum = std::max(shown, 1);
}

int32_t CList::GetDrawRendererStartIndex() {
    const RectTransform* content = Content();
    const Vector2 p = content ? content->AnchoredPosition() : Vector2();
    int32_t index = 0;
    if (columns != 0) {
        const double step = ItemHeight() + pad.y;
        if (step > 0) index = ToIndex(std::floor(std::max(p.y, 0.0f) / step));
        if (columns != 1) index = ToIndex(static_cast<double>(index) * columns);
    } else {
        const double step = ItemWidth() + pad.x;
        if (step > 0) index = ToIndex(std::floor(std::max(-p.x, 0.0f) / step));
    }
    return ClampIndex(index);
}

Vector2 CList::GetRenderPos(int32_t index, const Vector2& offset) {
    const float stepX = ItemWidth() + pad.x;
    const float stepY = ItemHeight() + pad.y;
    if (columns == 1) return {offset.x + leftTop.x, offset.y - leftTop.y - stepY * static_cast<float>(index)};
    if (columns == 0) return {offset.x + leftTop.x + stepX * static_cast<float>(index), offset.y - leftTop.y};
    const int32_t row = index / columns;
    const int32_t column = index % columns;
    return {offset.x + leftTop.x + stepX * static_cast<float>(column),
            offset.y - leftTop.y - stepY * static_cast<float>(row)};
}

engine::Bounds CList::GetBounds() {
    if (!dataChanged) return mBounds;
    const float n = static_cast<float>(DataCount());
    const bool any = n > 0;
    float x = leftTop.x;
    float y = leftTop.y;
    if (columns == 1) {
        if (any) y += (ItemHeight() + pad.y) * n - pad.y;
    } else if (columns == 0) {
        if (any) x += (ItemWidth() + pad.x) * n - pad.x;
    } else if (any) {
        x += (ItemWidth() + pad.x) * std::min(static_cast<float>(columns), n) - pad.x;
        y += std::ceil(n / static_cast<float>(columns)) * (ItemHeight() + pad.y) - pad.y;
    }
    const Vector2 view = SizeOf(ViewRect());
    const float w = std::max(x + rightBottom.x, view.x);
    const float h = std::max(y + rightBottom.y, view.y);
    mBounds.center = {w / 2, -h / 2, 0};
    mBounds.extents = {w / 2, h / 2, 0};
    return mBounds;
}

Vector2 CList::CalculateCenterOffest() {
    const engine::Bounds bounds = GetBounds();
    const float w = bounds.extents.x * 2;
    const float h = bounds.extents.y * 2;
    const Vector2 view = SizeOf(ViewRect()) + Vector2(kCentreSlack, kCentreSlack);
    const int32_t n = DataCount();
    int32_t cols = 1;
    int32_t rows = 1;
    if (columns == 0) {
        cols = n;
    } else if (columns == 1) {
        rows = n;
    } else {
        cols = std::min(n, columns);
        rows = std::max((n - 1) / columns + 1, 1);
    }
    Vector2 offset;
    if (w <= view.x) {
        offset.x = (view.x - pad.x * static_cast<float>(cols - 1) - ItemWidth() * static_cast<float>(cols)) * 0.5f;
    }
    if (h <= view.y) {
        offset.y = -(view.y - pad.y * static_cast<float>(rows - 1) - ItemHeight() * static_cast<float>(rows)) * 0.5f;
    }
    return offset;
}

// ---- Drawing

BaseRender* CList::RenderOf(int32_t index) const {
    const auto found = _renderIndexDic.find(index);
    return found == _renderIndexDic.end() ? nullptr : found->second.get();
}

void CList::Park(BaseRender& render) const {
    if (RectTransform* rect = render.SelfTransform()) rect->SetAnchoredPosition(PARK_POSITION);
}

void CList::DrawList() {
    if (!engine::Application::IsPlaying() || !renderTemplate) return;
    // Restored however the draw ends: a script's setData may draw again, or raise.
    struct MetricsScope {
        std::optional<CellMetrics>& slot;
        const std::optional<CellMetrics> outer;
        ~MetricsScope() { slot = outer; }
    } scope{_drawMetrics, _drawMetrics};
    _drawMetrics = TemplateMetrics();
    const int32_t s = GetDrawRendererStartIndex();
    const bool changed = dataChanged;
    if (!changed && s == _startIndex) return;
    if (!changed && !voiceID.empty()) VeskUIAgent::PlaySound(voiceID);
    const int32_t old = _startIndex;
    _startIndex = s;
    const int64_t diff = std::abs(static_cast<int64_t>(old) - s);
    const int32_t n = DataCount();
    const int32_t c = std::max(columns, 1);
    const int64_t window = static_cast<int64_t>(s) + c + _maxShowNum;

    if (changed) {
        // A ring cell this draw places again is not parked first: it would only move twice.
        const int64_t ring = static_cast<int64_t>(_maxShowNum) + c;
        const int64_t placed = std::min<int64_t>(n, window) - s;
        const std::vector<RenderPtr> renders = _drawingRenders;
        for (size_t p = 0; p < renders.size(); ++p) {
            BaseRender& render = *renders[p];
            if (CBaseRender* cell = render.Render()) cell->SetSelect(false);
            render.SetIsDirty(true);
            const int64_t position = static_cast<int64_t>(p);
            if (reuseItem && (position >= ring || ((position - s) % ring + ring) % ring >= placed)) Park(render);
        }
        if (n != _preDataCount) {
            if (n < _preDataCount && !reuseItem) ResetRenderPool(_preDataCount - n);
            _preDataCount = n;
            // While the data is still marked changed, so the bounds see the new count.
            ContentChanged(true);
        }
        dataChanged = false;
        if (reuseItem) _renderIndexDic.clear();
    }

    const bool oneRow = !changed && diff < 2 * static_cast<int64_t>(c);
    int64_t first = s;
    int64_t end = std::min<int64_t>(n, window);
    if (oneRow && old > s) {
        // Backwards the entering indices run up to the old start; never past the data.
        end = std::min<int64_t>(n, old);
    } else if (oneRow) {
        first = static_cast<int64_t>(s) + _maxShowNum;
    }

    Vector2 offset(ItemWidthOffset(), -ItemHeightOffset());
    if (autoCenter) offset += CalculateCenterOffest();
    const int32_t drawStart = static_cast<int32_t>(first);
    for (int64_t i = first; i < end; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        if (const auto found = _renderIndexDic.find(index); found != _renderIndexDic.end()) {
            // Held: a script may change the list from inside its setData.
            const RenderPtr render = found->second;
            if (render->IsDirty()) ResetRender(*render, index, offset);
            continue;
        }
        const RenderPtr render = GetOneRender(index);
        if (!render) continue;
        _renderIndexDic[index] = render;
        ResetRender(*render, index, offset);
        if (!changed) render->ScrollTween(drawStart);
    }
    UIDelegates::Invoke(_onDraw);
}

CList::RenderPtr CList::GetOneRender(int32_t index) {
    if (!reuseItem) {
        RenderPtr render;
        if (!_availableRenders.empty()) {
            render = std::move(_availableRenders.back());
            _availableRenders.pop_back();
        } else {
            render = CreateItemRender();
        }
        if (!render) return nullptr;
        _drawingRenders.push_back(render);
        render->SetActive(true);
        return render;
    }
    // An index always takes the ring's cell at its own position, so two indices of one window never
    // share a cell however the data grew; missing positions before it are filled with parked cells.
    const size_t ring = static_cast<size_t>(_maxShowNum) + static_cast<size_t>(std::max(columns, 1));
    const size_t slot = static_cast<size_t>(index) % ring;
    if (_drawingRenders.size() <= slot) {
        while (_drawingRenders.size() < slot) {
            RenderPtr spare = CreateItemRender();
            if (!spare) return nullptr;
            Park(*spare);
            _drawingRenders.push_back(std::move(spare));
        }
        RenderPtr made = CreateItemRender();
        if (made) _drawingRenders.push_back(made);
        return made;
    }
    RenderPtr render = _drawingRenders[slot];
    if (const CBaseRender* cell = render->Render()) {
        const auto held = _renderIndexDic.find(cell->Index);
        if (held != _renderIndexDic.end() && held->second == render) _renderIndexDic.erase(held);
    }
    render->SetActive(true);
    return render;
}

void CList::ResetRender(BaseRender& render, int32_t index, const Vector2& offset) {
    if (CBaseRender* cell = render.Render()) {
        cell->Index = index;
        if (const CBaseRender* prototype = renderTemplate.Get()) {
            cell->GetGameObject()->SetName(prototype->GetGameObject()->Name() + std::to_string(index));
        }
    }
    if (RectTransform* rect = render.SelfTransform()) rect->SetAnchoredPosition(GetRenderPos(index, offset));
    render.SetIsDirty(false);
    render.SetData(GetItemData(index));
    if (index <= _maxShowNum) render.TweenIn(nullptr);
    if (managerRenderSelect) {
        if (CBaseRender* cell = render.Render()) cell->SetSelect(IsSelected(index));
    }
}

void CList::ResetRenderPool(int32_t num) {
    for (int32_t i = 0; i < num && !_drawingRenders.empty(); ++i) {
        RenderPtr render = std::move(_drawingRenders.back());
        _drawingRenders.pop_back();
        Park(*render);
        if (CBaseRender* cell = render->Render()) {
            const auto held = _renderIndexDic.find(cell->Index);
            if (held != _renderIndexDic.end() && held->second == render) _renderIndexDic.erase(held);
            if (VeskUIAgent::IsEditorMode && renderTemplate) {
                cell->GetGameObject()->SetName(renderTemplate->GetGameObject()->Name() + "[x]");
            }
        }
        _availableRenders.push_back(std::move(render));
    }
}

CList::RenderPtr CList::NewItemRender() const { return ItemRenderType::Create(itemRender); }

CList::RenderPtr CList::CreateItemRender() {
    CBaseRender* prototype = renderTemplate.Get();
    RectTransform* content = Content();
    if (!prototype || !content) return nullptr;
    RenderPtr render = NewItemRender();
    if (!render) return nullptr;
    engine::GameObject* copy = engine::GameObject::Instantiate(prototype->GetGameObject(), content);
    AddChild(copy, Vector2::Zero());
    if (_luaItemRender) {
        try {
            render->BindLuaRender(_luaItemRender, _luaItemRenderOption);
        } catch (...) {
            // Otherwise every draw attempt would leave another orphan cell under the content.
            engine::Object::DestroyImmediate(copy);
            ContentChanged(false);
            throw;
        }
    }
    CBaseRender* cell = copy->GetComponent<CBaseRender>();
    render->SetRender(cell);
    if (managerRenderSelect && cell) {
        const engine::Ref<CList> self(this);
        cell->AddClick([self](const engine::PointerEventData& eventData) {
            if (CList* list = self.Get()) list->OnRenderClick(eventData);
        });
        cell->AddFirstLongClick([self](int32_t index) {
            if (CList* list = self.Get()) list->onRenderLongClick(index);
        });
    }
    copy->GetTransform()->SetLocalScale({itemScale, itemScale, itemScale});
    return render;
}

// ---- Selection

int32_t CList::SelectIndex() const { return _selectList.empty() ? -1 : _selectList.front(); }

void CList::SetSelectIndex(int32_t value) {
    if (value != SelectIndex()) SetSelectList({value});
}

void CList::SetSelectList(std::vector<int32_t> value) {
    // Through copies: a callback may change the selection while it is told.
    const std::vector<int32_t> old = _selectList;
    for (const int32_t index : old) SetRenderSelect(index, false);
    if (maxSelectNum > 0 && value.size() > static_cast<size_t>(maxSelectNum)) {
        value.resize(static_cast<size_t>(maxSelectNum));
    }
    _selectList = value;
    for (const int32_t index : value) SetRenderSelect(index, true);
}

void CList::SetLuaSelectList(const ScriptTablePtr& value) {
    std::vector<int32_t> list;
    if (value) {
        for (const reflect::ScriptValue& item : value->Items()) list.push_back(ScriptEntries::ToInt32(item));
    }
    SetSelectList(std::move(list));
}

bool CList::IsSelected(int32_t index) const {
    const auto found = _selectIndexDic.find(index);
    return found != _selectIndexDic.end() && found->second;
}

void CList::AppendSelect(int32_t index) {
    if (maxSelectNum == 1) {
        SetSelectIndex(index);
        return;
    }
    if (maxSelectNum > 1 && _selectList.size() >= static_cast<size_t>(maxSelectNum)) {
        engine::Console::Warning(SELECT_FULL);
        return;
    }
    if (IsSelected(index)) return;
    _selectList.push_back(index);
    SetRenderSelect(index, true);
}

void CList::DeSelect(int32_t index) {
    if (!IsSelected(index)) return;
    _selectList.erase(std::remove(_selectList.begin(), _selectList.end(), index), _selectList.end());
    SetRenderSelect(index, false);
}

void CList::SetRenderSelect(int32_t index, bool value) {
    _selectIndexDic[index] = value;
    if (needSelectItem) {
        if (BaseRender* render = RenderOf(index)) {
            if (CBaseRender* cell = render->Render()) cell->SetSelect(value);
            // Re-attached where it is, as the toolkit has always done to refresh its layout.
            if (RectTransform* self = SelfTransform()) self->SetParent(self->Parent(), true);
        }
    }
    if (value) {
        if (_onSelect) {
            VeskUIAgent::PlaySound(_sound);
            UIDelegates::Invoke(_onSelect, index);
        }
    } else {
        UIDelegates::Invoke(_onDeSelect, index);
    }
}

void CList::OnRenderClick(const engine::PointerEventData& eventData) {
    engine::GameObject* pressed = eventData.pointerPress.Get();
    if (!pressed || VeskUIUtil::IsMultiTouch()) return;
    const CBaseRender* cell = pressed->GetComponent<CBaseRender>();
    if (!cell) return;
    const int32_t index = cell->Index;
    if (!IsSelected(index)) {
        AppendSelect(index);
    } else if (canReselect1 && maxSelectNum == 1) {
        SetRenderSelect(index, true);
    } else {
        DeSelect(index);
    }
}

void CList::onRenderLongClick(int32_t index) { UIDelegates::Invoke(_onFirstLongClick, index); }

// ---- Scrolling and drags

void CList::GotoIndex(int32_t index, bool anim, CallBack callback) {
    if (dataChanged) {
        OnDataChange();
        CalculateMaxShowNum();
        DrawList();
    }
    const engine::Ref<CList> self(this);
    ScrollTo(-GetRenderPos(index, Vector2::Zero()), anim, [self, anim, callback = std::move(callback)] {
        CList* list = self.Get();
        if (!list) return;
        if (!anim) list->DrawList();
        if (callback) callback();
    });
}

void CList::MoveStep(int32_t step, bool anim, CallBack callback) {
    GotoIndex(ClampIndex(static_cast<int32_t>(
                  std::clamp<int64_t>(static_cast<int64_t>(_startIndex) + step, INT32_MIN, INT32_MAX))),
              anim, std::move(callback));
}

void CList::Adhere(int32_t target) {
    const int32_t index = ClampIndex(target);
    const engine::Ref<CList> self(this);
    GotoIndex(index, true, [self, index] {
        if (CList* list = self.Get()) UIDelegates::Invoke(list->_onAdhere, index);
    });
}

void CList::OnBeginDrag(engine::PointerEventData& eventData) {
    if (dragMode == DragMode::Adhere) {
        beginDragPos = eventData.position;
        return;
    }
    CCanvas::OnBeginDrag(eventData);
    const RectTransform* content = Content();
    beginDragPos = ClampPosition(content ? content->AnchoredPosition() : Vector2());
}

void CList::OnDrag(engine::PointerEventData& eventData) {
    if (dragMode == DragMode::Adhere) return;
    CCanvas::OnDrag(eventData);
}

void CList::OnEndDrag(engine::PointerEventData& eventData) {
    const int32_t n = DataCount();
    const bool pages = columns <= 1 && n > 0;
    if (dragMode != DragMode::Adhere) CCanvas::OnEndDrag(eventData);
    if (dragMode == DragMode::FollowAndAdhere && pages) {
        const RectTransform* content = Content();
        const Vector2 p = ClampPosition(content ? content->AnchoredPosition() : Vector2());
        double a = 0;
        float t = 0;
        if (columns == 1) {
            const double step = ItemHeight() + pad.y + leftTop.y;
            a = step > 0 ? p.y / step : 0;
            t = p.y >= beginDragPos.y ? dragThreshold : 1 - dragThreshold;
        } else {
            const double step = ItemWidth() + pad.x + leftTop.x;
            a = step > 0 ? -p.x / step : 0;
            t = p.x <= beginDragPos.x ? dragThreshold : 1 - dragThreshold;
        }
        const double whole = std::floor(a);
        int32_t target = ToIndex(whole);
        if (a - whole >= t && target < INT32_MAX) ++target;
        Adhere(target);
    } else if (dragMode == DragMode::Adhere && pages) {
        const Vector2 moved = eventData.position - beginDragPos;
        const float along = columns == 0 ? moved.x : moved.y;
        if (std::fabs(along) > dragThreshold) {
            // Right shows what lies before; up shows what lies after.
            const bool back = columns == 0 ? along > 0 : along < 0;
            Adhere(back ? _startIndex - 1 : _startIndex + 1);
        }
    }
    if (_onDataRequest &&
        ((Horizontal() && HorizontalNormalizedPosition() > 1) || (Vertical() && VerticalNormalizedPosition() < 0))) {
        UIDelegates::Invoke(_onDataRequest, n);
    }
}

void CList::OnPositionChange(const Vector2&) { DrawList(); }

// ---- Lifecycle

void CList::OnInit() {
    CCanvas::OnInit();
    CalculateMaxShowNum();
}

void CList::OnValueChanged(const Vector2& value) {
    // The list redraws first; the scripts' position callback and the edge events follow.
    if (engine::Application::IsPlaying()) OnPositionChange(value);
    CCanvas::OnValueChanged(value);
}

void CList::OnUpdate() {
    CCanvas::OnUpdate();
    if (dataChanged) DrawList();
}

void CList::OnDimensionsChange() {
    CCanvas::OnDimensionsChange();
    CalculateMaxShowNum();
}

void CList::LateUpdate() {
    CCanvas::LateUpdate();
    for (engine::Scrollbar* bar : {HorizontalScrollbar(), VerticalScrollbar()}) {
        if (bar && bar->Size() < minBarSize) bar->SetSize(minBarSize);
    }
}

void CList::OnDestroy() {
    CCanvas::OnDestroy();
    renderTemplate = nullptr;
    itemRender = nullptr;
    _selectList.clear();
    _selectIndexDic.clear();
    _dataProvider.reset();
    _onSelect = _onDeSelect = _onDataRequest = _onAdhere = _onFirstLongClick = nullptr;
    _onDraw = nullptr;
    _luaItemRender = _luaItemRenderOption = _luaDataProvider = nullptr;
    ReleaseTemplateItem();
    // Out of the lists first: a script's onDestroy may call back into the list.
    std::vector<RenderPtr> renders = std::move(_drawingRenders);
    renders.insert(renders.end(), std::make_move_iterator(_availableRenders.begin()),
                   std::make_move_iterator(_availableRenders.end()));
    _drawingRenders.clear();
    _availableRenders.clear();
    _renderIndexDic.clear();
    for (const RenderPtr& render : renders) render->OnDestroy();
}
