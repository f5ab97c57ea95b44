#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/UIDelegates.h"

namespace engine::reflect {
struct TypeInfo;
}

// Items on a tilted ellipse the player turns by dragging sideways. Angles are degrees in [0, 360),
// 270 the front (bottom centre, full size), 90 the back (`minScale`); the front render is drawn
// last. At a drag's end the ring springs, `backSpeed` degrees a frame, until an item is in front,
// then tells `onCenter` its data.
class CHoop : public engine::UIBehaviour,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
public:
    enum class HoopMode : int32_t { FixCenter = 0, FreeDrag = 1 };

    using DataList = std::vector<engine::reflect::ScriptValue>;
    using RenderPtr = std::shared_ptr<BaseRender>;
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;

    static constexpr float FRONT = 270;

    // Tilted; false flattens the ring (rotationX 0 once awake) and hides the back half's items.
    bool is3D = true;
    // Degrees; the ellipse's vertical radius is radius * sin(rotationX).
    int32_t rotationX = 30;
    // The cell template; its size is the item size.
    engine::Ref<CBaseRender> itemRenderTemplate;
    float radius = 100;
    float minScale = 0.5f;
    // Stored; the alpha follows the scale.
    float minAlpha = 0.5f;
    // Stored; nothing depends on it.
    HoopMode hoopMode = HoopMode::FixCenter;
    // The native render type; null is BaseRender.
    const engine::reflect::TypeInfo* itemType = nullptr;
    // Parent of the cells.
    engine::Ref<engine::RectTransform> content;
    // Degrees a frame while springing back.
    float backSpeed = 2;

    // Every render is placed again at its start angle, i * 360 / count + 270, with the new data;
    // without data the drawn renders are hidden and kept.
    const std::optional<DataList>& DataProvider() const { return _dataProvider; }
    void SetDataProvider(std::optional<DataList> value);
    const ScriptTablePtr& LuaDataProvider() const { return _luaDataProvider; }
    void SetLuaDataProvider(ScriptTablePtr value);
    const ScriptTablePtr& LuaItemRender() const { return _luaItemRender; }
    void SetLuaItemRender(ScriptTablePtr value) { _luaItemRender = std::move(value); }
    const ScriptTablePtr& LuaItemRenderOption() const { return _luaItemRenderOption; }
    void SetLuaItemRenderOption(ScriptTablePtr value) { _luaItemRenderOption = std::move(value); }
    float ItemWidth() const;
    float ItemHeight() const;

    // One callback per slot, each given the item's data.
    void AddOnCenter(UIDelegates::ObjectDelegate callback) { _onCenter = std::move(callback); }
    void AddSelect(UIDelegates::ObjectDelegate callback) { _onSelect = std::move(callback); }
    void ClearSelect() { _onSelect = nullptr; }

    // Turns the index's item to the front at once, then tells onCenter; nothing outside the data.
    void GotoIndex(int32_t index);
    // Spring back by one item's turn, 360 / count, backwards or forwards, unless a spring runs.
    void GotoLast();
    void GotoNext();
    // Every item turned by `dragAngle` degrees, placed again and the draw order sorted.
    void Rotate(float dragAngle);
    // A new render: its cell a copy of the template under `content`, bound and wired; null when
    // there is no template, no content or itemType is no BaseRender.
    RenderPtr InitItemRender();
    // Under `content`, anchored at its centre at `pos`, unit scale, no rotation.
    void AddChild(engine::RectTransform* trans, const engine::Vector2& pos);
    // The drag's end at the pointer's position: the front item, or its neighbour after a flick,
    // springs to the front.
    void EndDrag(const engine::PointerEventData& eventData);
    // A cell's click: onSelect with its data, then, unless springing, the item turns to the front.
    void OnRenderClick(const engine::PointerEventData& eventData);

    // The scale at angle `a`: 1 at the front, minScale at the back.
    float ScaleAt(float a) const;
    // The current angle of the render showing `index`; none outside the data.
    std::optional<float> AngleOf(int32_t index) const;
    const std::vector<RenderPtr>& Renders() const { return _renderIndex; }
    // Back first, the front render last.
    const std::vector<RenderPtr>& DrawOrder() const { return _beRenderRool; }
    BaseRender* Front() const { return _curRender.get(); }
    bool IsSpringing() const { return _isBack; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    RenderPtr TakeRender();
    void SetItemPos(BaseRender& render, float a);
    void SortDepth();
    void StartSpring(float angle);
    const RenderPtr* RenderOfCell(const CBaseRender* cell) const;

    int32_t _count = 0;
    UIDelegates::ObjectDelegate _onCenter, _onSelect;
    std::optional<DataList> _dataProvider;
    ScriptTablePtr _luaItemRender, _luaItemRenderOption, _luaDataProvider;
    std::vector<float> _angleList;
    std::vector<RenderPtr> _renderPool;
    std::vector<RenderPtr> _beRenderRool;
    std::vector<RenderPtr> _renderIndex;
    std::unordered_map<const BaseRender*, float> _mapAngle;
    std::unordered_map<const BaseRender*, engine::Ref<engine::CanvasGroup>> _groups;
    bool _isBack = false;
    float _backAngle = 0;
    engine::Vector2 _beginDragPos;
    RenderPtr _curRender;
    // The front render when the drag began.
    RenderPtr _dragFront;
    std::vector<RenderPtr> _tempSortLs;
    // Reused by every sort of the draw order: (key, position in the draw list), and the new list.
    std::vector<std::pair<int32_t, size_t>> _depthOrder;
    std::vector<RenderPtr> _depthScratch;
};
