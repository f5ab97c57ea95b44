/*
 * Lays copies of a cell template on a tilted ring whose front is at 270 degrees, and turns it by
 * drag, click or index. SetDataProvider takes renders from a pool or builds them and gives them
 * evenly spaced angles. Rotate shifts the angles kept in _mapAngle, places the cells through
 * SetItemPos and ends in SortDepth, which reorders the siblings and picks _curRender. Animated
 * turns start in StartSpring and are spent step by step by Update, which then reports the centred
 * item. _beRenderRool is in draw order and _renderIndex in data order, so a data index belongs to
 * the latter.
 */
#include "ui/Core/CHoop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/Core/ItemData.h"
#include "ui/Core/RenderFactory.h"
#include "ui/Util/RectSize.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180;
constexpr float kFullTurn = 360;
constexpr float kScaleEpsilon = 0.00001f;
constexpr float kDragEpsilon = 0.00001f;
constexpr float kTurnEpsilon = 0.0001f;

// Into [0, 360).
float Wrap(float a) {
    // fmod keeps the sign of its argument, so -30 stays -30 here and becomes 330 on the next line.
    a = std::fmod(a, kFullTurn);
    if (a < 0) a += kFullTurn;
    // Adding a full turn to a tiny negative angle can round to 360 itself, which has to become 0.
    return a >= kFullTurn ? 0 : a;
}

// The draw key: grows from the back (90) to the front (270) along both halves of the ring.
int32_t DepthKey(float a) {
    // Examples: 90 gives 90, 0 and 180 both give 180, 300 gives 240 and 270 gives 270.
    float key = 540 - a;
    if (a >= 90 && a < 270) {
        key = a;
    } else if (a >= 0 && a < 90) {
        key = 180 - a;
    }
    // Dropping the fraction lets items less than a degree apart tie, and ties keep their previous
    // order.
    return static_cast<int32_t>(key);
}

// The shorter turn that brings an item at `a` to the front.
float TurnToFront(float a) { return a >= 0 && a < 90 ? -(a + 90) : CHoop::FRONT - a; }

}  // namespace

float CHoop::ItemWidth() const {
    const CBaseRender* cell = itemRenderTemplate.Get();
    const RectTransform* rect = cell ? cell->GetRectTransform() : nullptr;
    return rect ? ::VeskUI::RectSize(*rect).x : 0;
}

float CHoop::ItemHeight() const {
    const CBaseRender* cell = itemRenderTemplate.Get();
    const RectTransform* rect = cell ? cell->GetRectTransform() : nullptr;
    return rect ? ::VeskUI::RectSize(*rect).y : 0;
}

// ---- Data and renders

void CHoop::SetLuaDataProvider(ScriptTablePtr value) {
    _luaDataProvider = std::move(value);
    SetDataProvider(_luaDataProvider ? std::optional<DataList>(_luaDataProvider->Items()) : std::nullopt);
}

void CHoop::SetDataProvider(std::optional<DataList> value) {
    _dataProvider = std::move(value);
    _count = ItemData::Count(_dataProvider);
    _angleList.clear();
    for (int32_t i = 0; i < _count; ++i) {
        // Item 0 starts in front and the rest follow in equal steps: four items get 270, 0, 90 and
        // 180.
        _angleList.push_back(Wrap(static_cast<float>(i) * kFullTurn / static_cast<float>(_count) + FRONT));
    }
    _tempSortLs.clear();
    _renderIndex.clear();
    // Out of the lists first: a script's setActive may call back into the hoop.
    std::vector<RenderPtr> drawn = std::move(_beRenderRool);
    _beRenderRool.clear();
    _curRender = nullptr;
    for (RenderPtr& render : drawn) {
        // The angle goes, but the CanvasGroup cached for this render stays, as a pooled render
        // keeps its cell.
        _mapAngle.erase(render.get());
        render->SetActive(false);
        if (RectTransform* rect = render->SelfTransform()) rect->GetGameObject()->SetActive(false);
        _renderPool.push_back(std::move(render));
    }
    for (int32_t i = 0; i < _count; ++i) {
        const RenderPtr render = TakeRender();
        // Nothing can be built without a template, a content or a usable item type. The lists may
        // then be shorter than _count, which is why AngleOf checks against _renderIndex.
        if (!render) break;
        // One render enters three lists: draw order, the list EndDrag sorts by angle, and data
        // order.
        _beRenderRool.push_back(render);
        _tempSortLs.push_back(render);
        _renderIndex.push_back(render);
        if (CBaseRender* cell = render->Render(); cell && itemRenderTemplate) {
            cell->GetGameObject()->SetName(itemRenderTemplate->GetGameObject()->Name() + std::to_string(i));
        }
        // Placed before it gets its data, so code run by SetData finds the cell already in
        // position.
        SetItemPos(*render, _angleList[static_cast<size_t>(i)]);
        render->SetData((*_dataProvider)[static_cast<size_t>(i)]);
    }
    SortDepth();
}

CHoop::RenderPtr CHoop::TakeRender() {
    if (_renderPool.empty()) return InitItemRender();
    RenderPtr render = std::move(_renderPool.back());
    _renderPool.pop_back();
    // This wakes the render alone; its cell's game object is shown or hidden by SetItemPos.
    render->SetActive(true);
    return render;
}

CHoop::RenderPtr CHoop::InitItemRender() {
    CBaseRender* prototype = itemRenderTemplate.Get();
    RectTransform* parent = content.Get();
    if (!prototype || !parent) return nullptr;
    // Made before the cell is copied, so a type that yields no render leaves nothing behind under
    // the content.
    RenderPtr render = MakeRenderOf<BaseRender>(itemType);
    if (!render) return nullptr;
    engine::GameObject* copy = engine::GameObject::Instantiate(prototype->GetGameObject(), parent);
    AddChild(dynamic_cast<RectTransform*>(copy->GetTransform()), Vector2::Zero());
    if (_luaItemRender) {
        try {
            render->BindLuaRender(_luaItemRender, _luaItemRenderOption);
        } catch (...) {
            // No orphan cell stays under the content.
            engine::Object::DestroyImmediate(copy);
            throw;
        }
    }
    CBaseRender* cell = copy->GetComponent<CBaseRender>();
    if (cell) {
        // The callback holds a Ref and checks it at click time, because a bare pointer would
        // dangle if the hoop went before the cell.
        const engine::Ref<CHoop> self(this);
        cell->AddClick([self](const engine::PointerEventData& eventData) {
            if (CHoop* hoop = self.Get()) hoop->OnRenderClick(eventData);
        });
    }
    render->SetRender(cell);
    return render;
}

void CHoop::AddChild(RectTransform* trans, const Vector2& pos) {
    RectTransform* parent = content.Get();
    if (!trans || !parent) return;
    trans->SetParent(parent, false);
    trans->SetAnchorMin({0.5f, 0.5f});
    trans->SetAnchorMax({0.5f, 0.5f});
    trans->SetLocalScale(Vector3::One());
    trans->SetLocalRotation(engine::Quaternion::Identity());
    trans->SetAnchoredPosition(pos);
}

// ---- Placing

float CHoop::ScaleAt(float a) const {
    if (std::fabs(minScale - 1) <= kScaleEpsilon) return 1;
    // sin(a) stands for y / radius, so a radius of 0 scales as any other.
    return minScale * 0.5f + 0.5f - std::sin(a * kDegToRad) * (1 - minScale) * 0.5f;
}

void CHoop::SetItemPos(BaseRender& render, float a) {
    // Recorded before the transform is checked, so that the angle stays current even for a render
    // without a cell.
    _mapAngle[&render] = a;
    RectTransform* rect = render.SelfTransform();
    if (!rect) return;
    const float rad = a * kDegToRad;
    const float scale = ScaleAt(a);
    rect->SetLocalScale({scale, scale, scale});
    rect->SetLocalPosition(Vector3::Zero());
    // The circle is flattened by the sine of the tilt: with radius 100 and rotationX 30, the front
    // item sits at (0, -50). A tilt of 0 puts every item at y = 0.
    rect->SetAnchoredPosition(
        {std::cos(rad) * radius, std::sin(rad) * radius * std::sin(static_cast<float>(rotationX) * kDegToRad)});
    engine::GameObject* go = rect->GetGameObject();
    // Without 3D the back half is hidden, except for five degrees at either end.
    if (!is3D && a > 5 && a < 175) {
        go->SetActive(false);
        return;
    }
    go->SetActive(true);
    // Found once per cell: a component lookup each frame would cost more than the placing.
    engine::Ref<engine::CanvasGroup>& cached = _groups[&render];
    if (!cached) cached = go->GetComponent<engine::CanvasGroup>();
    const bool faded = std::fabs(scale - 1) > kScaleEpsilon;
    // A full-size item without a group needs no fading, so no component is added. One that has a
    // group goes on, since its alpha may be left from a faded place.
    if (!faded && !cached) return;
    if (!cached) cached = go->AddComponent<engine::CanvasGroup>();
    // As VeskUIUtil::SetGroupAlpha: a fade running on the group would undo the placing. The front
    // is opaque, whatever the item's alpha was where it came from.
    engine::Tweens::Kill(cached.Get(), false);
    cached->SetAlpha(faded ? scale : 1);
}

void CHoop::SortDepth() {
    // The keys once per render, not per comparison; stable, so ties keep the draw order.
    _depthOrder.clear();
    for (size_t i = 0; i < _beRenderRool.size(); ++i) {
        _depthOrder.emplace_back(DepthKey(_mapAngle[_beRenderRool[i].get()]), i);
    }
    std::stable_sort(_depthOrder.begin(), _depthOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    _depthScratch.clear();
    for (const auto& [key, i] : _depthOrder) _depthScratch.push_back(std::move(_beRenderRool[i]));
    // The moved-from entries end up in the scratch list, where the next sort clears them.
    _beRenderRool.swap(_depthScratch);
    for (size_t i = 0; i < _beRenderRool.size(); ++i) {
        if (RectTransform* rect = _beRenderRool[i]->SelfTransform()) rect->SetSiblingIndex(static_cast<int32_t>(i));
    }
    // The highest depth key is last, so the back of the list is the item nearest the front.
    _curRender = _beRenderRool.empty() ? nullptr : _beRenderRool.back();
}

std::optional<float> CHoop::AngleOf(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _renderIndex.size()) return std::nullopt;
    const auto found = _mapAngle.find(_renderIndex[static_cast<size_t>(index)].get());
    return found == _mapAngle.end() ? std::nullopt : std::optional<float>(found->second);
}

// ---- Turning

void CHoop::Rotate(float dragAngle) {
    // Placing runs no script, so the list stays as it is while it is walked.
    for (const RenderPtr& render : _beRenderRool) {
        float& angle = _mapAngle[render.get()];
        SetItemPos(*render, Wrap(angle + dragAngle));
    }
    SortDepth();
}

void CHoop::StartSpring(float angle) {
    _backAngle = angle;
    _isBack = true;
}

void CHoop::GotoIndex(int32_t index) {
    const std::optional<float> angle = AngleOf(index);
    if (!angle) return;
    // The jump is made in one step, so the long way round does not show: an item at 0 turns by
    // 270.
    Rotate(FRONT - *angle);
    if (_curRender) UIDelegates::Invoke(_onCenter, _curRender->data());
}

void CHoop::GotoLast() {
    if (_beRenderRool.empty() || _isBack) return;
    // One slot backwards: with five items, -72, which brings the render at 342 to 270. A call
    // during a running turn is ignored, as restarting would leave the ring between slots.
    StartSpring(-kFullTurn / static_cast<float>(_beRenderRool.size()));
}

void CHoop::GotoNext() {
    if (_beRenderRool.empty() || _isBack) return;
    StartSpring(kFullTurn / static_cast<float>(_beRenderRool.size()));
}

void CHoop::Update() {
    if (!_isBack) return;
    // At most backSpeed degrees per update, so 25 at speed 10 goes as 10, 10 and 5. A speed of 0
    // or less spends the whole turn at once.
    const float turn =
        backSpeed <= 0 || std::fabs(_backAngle) <= backSpeed ? _backAngle : std::copysign(backSpeed, _backAngle);
    _backAngle -= turn;
    Rotate(turn);
    // The exact comparison is sound because the last step subtracts the remainder from itself.
    if (_backAngle != 0) return;
    // Cleared before the callback, so that the callback can start another turn.
    _isBack = false;
    if (_curRender) UIDelegates::Invoke(_onCenter, _curRender->data());
}

// ---- Drags and clicks

void CHoop::OnBeginDrag(engine::PointerEventData& eventData) {
    _beginDragPos = eventData.position;
    _isBack = false;
    // Remembered so that EndDrag can tell a short flick from a drag that already brought another
    // item to the front.
    _dragFront = _curRender;
}

void CHoop::OnDrag(engine::PointerEventData& eventData) {
    if (std::fabs(eventData.delta.x) <= kDragEpsilon || radius == 0) return;
    // Dragging by one radius turns the ring a quarter: with radius 200, a move of 20 gives 9
    // degrees.
    Rotate(eventData.delta.x * 90 / radius);
}

void CHoop::OnEndDrag(engine::PointerEventData& eventData) { EndDrag(eventData); }

void CHoop::EndDrag(const engine::PointerEventData& eventData) {
    const RenderPtr front = std::exchange(_dragFront, nullptr);
    if (!_curRender) return;
    RenderPtr target = _curRender;
    const float third = ItemWidth() / 3;
    const float moved = eventData.position.x - _beginDragPos.x;
    const RectTransform* rect = target->SelfTransform();
    // A flick: the front item went a third of its width aside on a short drag, so its neighbour on
    // the side the drag went to comes to the front.
    if (_beRenderRool.size() > 1 && target == front && rect && std::fabs(rect->AnchoredPosition().x) > third &&
        std::fabs(moved) < third + 1) {
        // Ordered by angle, list neighbours are ring neighbours, and the modulo below joins the
        // two ends.
        std::stable_sort(_tempSortLs.begin(), _tempSortLs.end(), [this](const RenderPtr& a, const RenderPtr& b) {
            return _mapAngle[a.get()] < _mapAngle[b.get()];
        });
        const auto at = std::find(_tempSortLs.begin(), _tempSortLs.end(), target);
        if (at != _tempSortLs.end()) {
            const size_t n = _tempSortLs.size();
            const size_t i = static_cast<size_t>(at - _tempSortLs.begin());
            // A drag to the left takes the next larger angle, one to the right the next smaller.
            // Adding n first keeps the unsigned index from passing below zero: i = 0 of 5 gives 4.
            target = _tempSortLs[moved < 0 ? (i + 1) % n : (i + n - 1) % n];
        }
    }
    // The shorter way: 300 gives -30, 200 gives 70, and 45 gives -135 rather than 225.
    const float angle = TurnToFront(_mapAngle[target.get()]);
    if (std::fabs(angle) < kTurnEpsilon) {
        // Already in front, so no spring will run to report the centred item; it is reported here.
        UIDelegates::Invoke(_onCenter, target->data());
    } else {
        StartSpring(angle);
    }
    SortDepth();
}

const CHoop::RenderPtr* CHoop::RenderOfCell(const CBaseRender* cell) const {
    if (!cell) return nullptr;
    for (const RenderPtr& render : _renderIndex) {
        if (render->Render() == cell) return &render;
    }
    return nullptr;
}

void CHoop::OnRenderClick(const engine::PointerEventData& eventData) {
    engine::GameObject* pressed = eventData.pointerPress.Get();
    const RenderPtr* found = RenderOfCell(pressed ? pressed->GetComponent<CBaseRender>() : nullptr);
    if (!found) return;
    // A copy, not a reference: the select callback may set new data, which clears the list that
    // found points into.
    const RenderPtr render = *found;
    UIDelegates::Invoke(_onSelect, render->data());
    // A click during a running turn still reports the selection but does not redirect the ring.
    if (!_isBack) StartSpring(TurnToFront(_mapAngle[render.get()]));
}

// ---- Lifecycle

void CHoop::Awake() {
    engine::UIBehaviour::Awake();
    // A tilt of 0 flattens the ring to a line.
    if (!is3D) rotationX = 0;
}

void CHoop::OnDestroy() {
    engine::UIBehaviour::OnDestroy();
    _dataProvider.reset();
    _luaDataProvider = nullptr;
    _mapAngle.clear();
    _groups.clear();
    _tempSortLs.clear();
    _onCenter = _onSelect = nullptr;
    // Out of the lists first: a script's onDestroy may call back into the hoop.
    std::vector<RenderPtr> renders = std::move(_renderPool);
    // Pooled renders need their OnDestroy as much as the shown ones, and this local list keeps
    // them alive until the loop is done.
    renders.insert(renders.end(), _beRenderRool.begin(), _beRenderRool.end());
    _renderPool.clear();
    _beRenderRool.clear();
    _renderIndex.clear();
    _curRender = _dragFront = nullptr;
    for (const RenderPtr& render : renders) render->OnDestroy();
}
