#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIBehaviour.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CFancyRender.h"
#include "ui/Core/UIDelegates.h"

namespace engine::reflect {
struct TypeInfo;
}

struct GridCarouselScriptTypes;

// A carousel driven by one number: the scroll position, in items. Item i stands at the normalised
// place scrollOffset + (i - position) × cellInterval of the view, and each cell shown turns its
// place into a look (CFancyRender). A small pool of cells, enough to cover 0..1, is reused as the
// position moves. Drags, the wheel and code move the position; past the ends it springs back
// (Elastic), stops (Clamped) or goes on (Unrestricted, and always when looping); released, it
// carries on with inertia and snaps to the nearest item. Time is the engine's unscaled time.
//
// Rounding is half to even throughout. With `loop`, positions and indices wrap around the item
// count: the circular index of i in n is i mod n made non-negative.
class CFancyList : public engine::UIBehaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IScrollHandler {
public:
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;
    using Items = std::vector<engine::reflect::ScriptValue>;

    enum class ScrollDirection : int32_t { Vertical = 0, Horizontal = 1 };
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class MovementDirection : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

    // The animated scroll: eased from the start position to the end, or an elastic return.
    struct AutoScrollState {
        bool Enable = false;
        bool Elastic = false;
        float Duration = 0;
        engine::Ease EasingFunction = engine::Ease::OutCubic;
        float StartTime = 0;
        float EndPosition = 0;
        std::vector<UIDelegates::VoidDelegate> OnComplete;
        UIDelegates::VoidDelegate onNextCall;
        UIDelegates::VoidDelegate onLastCall;
        void Reset() { *this = AutoScrollState(); }
    };

    struct Snap {
        bool Enable = true;
        float VelocityThreshold = 0.5f;
        float Duration = 0.3f;
        engine::Ease Easing = engine::Ease::InOutCubic;
    };

    static constexpr const char* DEFAULT_VOICE = "3100000007";

    // Settings.
    // The native render of each cell; none is BaseRender.
    const engine::reflect::TypeInfo* itemRender = nullptr;
    float itemScale = 1;
    // Found on first use as the first child of the first child.
    engine::Ref<engine::RectTransform> content;
    std::string voiceID = DEFAULT_VOICE;
    engine::Ref<CFancyRender> renderTemplate;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    MovementType movementType = MovementType::Unrestricted;
    float elasticity = 0.1f;
    float scrollSensitivity = 1;
    // The ease of scrolls that name none.
    engine::Ease DefaultEasingFunction = engine::Ease::OutCubic;
    bool inertia = true;
    float decelerationRate = 0.03f;
    Snap snap;
    bool draggable = true;
    bool clickable = true;
    // Shows the position; moved by the user, it moves the list.
    engine::Ref<engine::Scrollbar> scrollbar;
    // Of selection scrolls, in seconds.
    float duration = 0.35f;
    // Its size along the scroll direction is what a drag across it moves: one item.
    engine::Ref<engine::RectTransform> viewport;

    // Data.
    int32_t DataCount() const { return static_cast<int32_t>(_dataProvider.size()); }
    const Items& DataProvider() const { return _dataProvider; }
    void SetDataProvider(Items data);
    // Nil out of range.
    engine::reflect::ScriptValue GetItemData(int32_t index) const;
    const ScriptTablePtr& LuaDataProvider() const { return _luaDataProvider; }
    // Resets the scroll state, takes the table's items, then selects item 0 (an animated scroll).
    void SetLuaDataProvider(ScriptTablePtr table);

    // Cells.
    const ScriptTablePtr& LuaItemRender() const { return _luaItemRender; }
    // Without a template yet, a class's text "templateName" becomes the template path.
    void SetLuaItemRender(ScriptTablePtr renderClass);
    const ScriptTablePtr& LuaItemRenderOption() const { return _luaItemRenderOption; }
    void SetLuaItemRenderOption(ScriptTablePtr option) { _luaItemRenderOption = std::move(option); }
    const std::string& RenderTemplatePath() const { return _renderTemplatePath; }
    // A new path forgets the template and loads its own through the agent.
    void SetRenderTemplatePath(const std::string& path);
    // The template's size × itemScale; 0 without a template.
    float ItemWidth() const;
    float ItemHeight() const;
    float ItemWidthOffset() const;
    float ItemHeightOffset() const;
    engine::Vector2 ItemOffset() const { return {ItemWidthOffset(), -ItemHeightOffset()}; }
    float ViewportSize() const;
    engine::RectTransform* Content();

    // Layout values.
    float CellInterval() const { return _cellInterval; }
    // Refused, with an error, when not above 0: the pool would never cover the view.
    void SetCellInterval(float value);
    float ScrollOffset() const { return _scrollOffset; }
    void SetScrollOffset(float value);
    bool Loop() const { return _loop; }
    // Looping makes an Elastic or Clamped list Unrestricted.
    void SetLoop(bool value);
    bool SnapEnabled() const { return snap.Enable; }
    void SetSnapEnabled(bool value) { snap.Enable = value; }

    // Selection and scrolling.
    int32_t SelectIndex() const { return _selectIndex; }
    void SetSelectIndex(int32_t value) { UpdateSelection(value, true); }
    void JumpTo(int32_t index) { UpdateSelection(index, true); }
    void ScrollToNext();
    void ScrollToLast();
    void ScrollToPosition(float position, UIDelegates::VoidDelegate onComplete);
    void ScrollToPositionOnDuration(float position, float scrollDuration, UIDelegates::VoidDelegate onComplete);
    // To the circular position of `position` (wrapped also without looping). Unset eases with
    // DefaultEasingFunction; no duration moves at once.
    void ScrollTo(float position, float scrollDuration, engine::Ease ease = engine::Ease::Unset,
                  UIDelegates::VoidDelegate onComplete = nullptr);
    void ElasticScroll(int32_t index);
    MovementDirection GetMovementDirection(int32_t source, int32_t dest) const;
    void OnReset();
    // Settles on the selection; called when the list wakes.
    void Flush();

    // Layout at a position: Refresh forces every shown cell's data, Relayout only changed ones.
    void UpdateListPosition(float position, bool forceRefresh);
    void Refresh() { UpdateListPosition(_currentPosition, true); }
    void Relayout() { UpdateListPosition(_currentPosition, false); }
    // Unless the position check vetoes: the layout, and the scroll bar's value (without notifying).
    void UpdatePosition(float position, bool updateScrollbar);
    // How far a position lies past the ends: 0 within them, and always 0 when Unrestricted.
    float CalculateOffset(float position) const;
    void UpdateSelection(int32_t index, bool scroll);

    // Callback slots.
    void AddSelect(UIDelegates::IntDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void AddScroll(UIDelegates::IntDelegate callback) { _onScroll = std::move(callback); }
    void RemoveScroll() { _onScroll = nullptr; }
    void AddNextCall(UIDelegates::VoidDelegate callback) { _onNextCall = std::move(callback); }
    void RemoveNextCall() { _onNextCall = nullptr; }
    void AddLastCall(UIDelegates::VoidDelegate callback) { _onLastCall = std::move(callback); }
    void RemoveLastCall() { _onLastCall = nullptr; }
    void OnDrag(UIDelegates::PointerDelegate callback) { _onDragCall = std::move(callback); }
    void RemoveDrag() { _onDragCall = nullptr; }
    void OnBeginDrag(UIDelegates::PointerDelegate callback) { _onBeginDragCall = std::move(callback); }
    void RemoveBeginDrag() { _onBeginDragCall = nullptr; }
    void OnEndDrag(UIDelegates::PointerDelegate callback) { _onEndDragCall = std::move(callback); }
    void RemoveEndDrag() { _onEndDragCall = nullptr; }
    // Checks: false vetoes.
    void AddDragCheckCall(UIDelegates::FloatDelegateBool callback) { _onDragCheckCall = std::move(callback); }
    void RemoveDragCheckCall() { _onDragCheckCall = nullptr; }
    void AddSelectCheckCall(UIDelegates::FloatDelegateBool callback) { _onSelectCheckCall = std::move(callback); }
    void RemoveSelectCheckCall() { _onSelectCheckCall = nullptr; }
    void AddScrollCheckCall(UIDelegates::FloatDelegateBool callback) { _onScrollCheckCall = std::move(callback); }
    void RemoveScrollCheckCall() { _onScrollCheckCall = nullptr; }
    void AddPositionCheckCall(UIDelegates::FloatDelegateBool callback) { _onPositionCheckCall = std::move(callback); }
    void RemovePositionCheckCall() { _onPositionCheckCall = nullptr; }

    // State, for reading.
    float CurrentPosition() const { return _currentPosition; }
    float Velocity() const { return _velocity; }
    const AutoScrollState& ScrollState() const { return _autoScrollState; }
    bool Dragging() const { return _dragging; }
    const std::vector<std::shared_ptr<BaseRender>>& Pool() const { return _pool; }
    const std::vector<int32_t>& SiblingIndexArray() const { return _siblingIndexArray; }

    // The template's load: the last handle goes back, this one is kept.
    void OnRenderTemplateLoad(const std::shared_ptr<ItemVo>& item);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct GridCarouselScriptTypes;

    // An empty hook run before the first layout.
    void Init() {}
    bool GrowPool(int32_t size);
    void UpdateCells(float firstPosition, int32_t firstIndex, bool forceRefresh);
    void ApplySiblingOrder(engine::Transform& parent);
    void EndAutoScroll(float position);
    void OnCellClick(const engine::PointerEventData& eventData);
    void PlayVoice() const;
    bool Animating() const { return _autoScrollState.Enable; }
    bool IsVertical() const { return scrollDirection == ScrollDirection::Vertical; }
    bool PointerInViewport(const engine::PointerEventData& eventData, engine::Vector2& local) const;
    engine::Vector2 TemplateSize() const;
    int32_t LastIndex() const { return DataCount() - 1; }

    Items _dataProvider;
    std::vector<int32_t> _siblingIndexArray;
    std::vector<std::shared_ptr<BaseRender>> _pool;
    std::vector<engine::Ref<CFancyRender>> _cells;
    // The cells the last layout showed, by item, for the sibling order.
    std::vector<std::pair<int32_t, engine::Transform*>> _drawn;
    // The sibling moves of the last layout, the order they ran over and the order they gave.
    std::vector<std::pair<size_t, engine::Transform*>> _siblingMoves, _lastSiblingMoves;
    // Counts the writes of siblingIndexArray; the moves were made at this count over these cells.
    uint64_t _siblingWrites = 0, _movesSiblingWrites = ~uint64_t{0};
    std::vector<std::pair<int32_t, engine::Transform*>> _movesDrawn;
    std::vector<engine::Transform*> _lastSiblingInput, _lastSiblingOutput;
    // Per pool slot: the list showed it last (a bound render's object stays active when hidden).
    std::vector<char> _shown;

    ScriptTablePtr _luaItemRender;
    ScriptTablePtr _luaItemRenderOption;
    ScriptTablePtr _luaDataProvider;
    std::string _renderTemplatePath;
    std::shared_ptr<ItemVo> _renderTemplateItemVo;

    float _cellInterval = 0.2f;
    float _scrollOffset = 0.5f;
    bool _loop = false;

    bool _isInit = false;
    float _currentPosition = 0;
    int32_t _selectIndex = -1;
    int32_t _recordIndex = -1;
    AutoScrollState _autoScrollState;
    engine::Vector2 _beginDragPointerPosition;
    float _scrollStartPosition = 0;
    float _prevPosition = 0;
    float _velocity = 0;
    bool _hold = false;
    bool _scrolling = false;
    bool _dragging = false;
    int32_t _scrollbarListener = 0;

    UIDelegates::IntDelegate _onSelect, _onScroll;
    UIDelegates::VoidDelegate _onNextCall, _onLastCall;
    UIDelegates::PointerDelegate _onDragCall, _onBeginDragCall, _onEndDragCall;
    UIDelegates::FloatDelegateBool _onDragCheckCall, _onSelectCheckCall, _onScrollCheckCall, _onPositionCheckCall;
};
