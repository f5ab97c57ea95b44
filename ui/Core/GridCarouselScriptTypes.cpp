#include "ui/Core/GridCarouselScriptTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "ui/Core/CFancyList.h"
#include "ui/Core/CFancyRender.h"
#include "ui/Core/ItemRenderType.h"
#include "ui/Core/VDraggableList.h"

namespace reflect = engine::reflect;
using engine::RectTransform;
using engine::Ref;
using ScriptTablePtr = std::shared_ptr<reflect::ScriptTable>;
using VoidDelegate = UIDelegates::VoidDelegate;

struct GridCarouselScriptTypes {
    // The render type crosses as its registered name.
    template <class T>
    static void ItemRender(reflect::TypeBuilder<T>& b, reflect::Registry& r) {
        b.Property(
            "itemRender",
            [](const T& list) { return std::optional<std::string>(ItemRenderType::Name(list.itemRender)); },
            [&r](T& list, const std::optional<std::string>& name) { list.itemRender = ItemRenderType::Find(r, name); });
    }

    static void RegisterGrid(reflect::Registry& r) {
        auto b = r.Class<VDraggableList, CCanvas>("VDraggableList");
        b.Field("padX", &VDraggableList::padX)
            .Field("padY", &VDraggableList::padY)
            .Field("loadCountPerFrame", &VDraggableList::loadCountPerFrame)
            .Field("renderTemplate", &VDraggableList::renderTemplate)
            .Field("columns", &VDraggableList::columns)
            .Serialized(false)
            .Field("isInitFinish", &VDraggableList::isInitFinish)
            .Serialized(false);
        ItemRender(b, r);
        b.Property("SelectList", &VDraggableList::SelectList,
                   [](VDraggableList& l, std::vector<int32_t> list) { l.SetSelectList(std::move(list)); })
            // Set only: the table is not kept, so it reads as nil.
            .Property(
                "LuaSelectList", [](const VDraggableList&) { return ScriptTablePtr(); },
                [](VDraggableList& l, const ScriptTablePtr& table) { l.SetLuaSelectList(table); })
            .Property(
                "DataProvider", &VDraggableList::DataProvider,
                [](VDraggableList& l, std::vector<reflect::ScriptValue> data) { l.SetDataProvider(std::move(data)); })
            .Property("LuaDataProvider", &VDraggableList::LuaDataProvider,
                      [](VDraggableList& l, ScriptTablePtr table) { l.SetLuaDataProvider(std::move(table)); })
            .Property("LuaItemRender", &VDraggableList::LuaItemRender,
                      [](VDraggableList& l, ScriptTablePtr cls) { l.SetLuaItemRender(std::move(cls)); })
            .Method("SetLoadCountPerFrame", &VDraggableList::SetLoadCountPerFrame)
            .Method("UpdateSelect", &VDraggableList::UpdateSelect)
            .Method("IsIndexSelected", &VDraggableList::IsIndexSelected)
            .Method("OnInitView", &VDraggableList::OnInitView)
            .Method("GoToTop", &VDraggableList::GoToTop)
            .Method("GoToTargetRow", &VDraggableList::GoToTargetRow)
            .Method("GoToIndex", &VDraggableList::GoToIndex)
            .Method("AddSelect", &VDraggableList::AddSelect)
            .Method("RemoveSelect", &VDraggableList::RemoveSelect)
            // From scripts the index is one-based unless the flag says otherwise.
            .Method("GetRenderPos", [](const VDraggableList& l,
                                       int32_t index) { return Ref<RectTransform>(l.GetRenderPos(index, true)); })
            .Method("GetRenderPos", [](const VDraggableList& l, int32_t index, bool fromScript) {
                return Ref<RectTransform>(l.GetRenderPos(index, fromScript));
            });
    }

    static void RegisterRender(reflect::Registry& r) {
        r.Class<CFancyRender, CBaseRender>("CFancyRender")
            .Field("animator", &CFancyRender::animator)
            .Field("AnimatorName", &CFancyRender::AnimatorName)
            .Field("CurrentPosition", &CFancyRender::CurrentPosition)
            .Serialized(false)
            .Field("IsVertical", &CFancyRender::IsVertical)
            .Method("Init", &CFancyRender::Init)
            .Method("AddPositionChange", &CFancyRender::AddPositionChange)
            .Method("RemovePositionChange", &CFancyRender::RemovePositionChange)
            .Method("UpdatePosition", &CFancyRender::UpdatePosition)
            .Method("DefalutUpdatePosition", &CFancyRender::DefalutUpdatePosition);
    }

    static void RegisterEnums(reflect::Registry& r) {
        r.Enum<CFancyList::ScrollDirection>("CFancyList.ScrollDirection")
            .Value("Vertical", CFancyList::ScrollDirection::Vertical)
            .Value("Horizontal", CFancyList::ScrollDirection::Horizontal);
        r.Enum<CFancyList::MovementType>("CFancyList.MovementType")
            .Value("Unrestricted", CFancyList::MovementType::Unrestricted)
            .Value("Elastic", CFancyList::MovementType::Elastic)
            .Value("Clamped", CFancyList::MovementType::Clamped);
        r.Enum<CFancyList::MovementDirection>("CFancyList.MovementDirection")
            .Value("Left", CFancyList::MovementDirection::Left)
            .Value("Right", CFancyList::MovementDirection::Right)
            .Value("Up", CFancyList::MovementDirection::Up)
            .Value("Down", CFancyList::MovementDirection::Down);
    }

    static void RegisterCarousel(reflect::Registry& r) {
        RegisterEnums(r);
        auto b = r.Class<CFancyList, engine::UIBehaviour>("CFancyList");
        ItemRender(b, r);
        b.Field("itemScale", &CFancyList::itemScale)
            .Field("content", &CFancyList::content)
            .Field("voiceID", &CFancyList::voiceID)
            .Field("renderTemplate", &CFancyList::renderTemplate)
            .Field("scrollDirection", &CFancyList::scrollDirection)
            .Field("movementType", &CFancyList::movementType)
            .Field("elasticity", &CFancyList::elasticity)
            .Field("scrollSensitivity", &CFancyList::scrollSensitivity)
            // Eases cross as their numbers, as elsewhere in the toolkit.
            .Property(
                "DefaultEasingFunction",
                [](const CFancyList& l) { return static_cast<int32_t>(l.DefaultEasingFunction); },
                [](CFancyList& l, int32_t v) { l.DefaultEasingFunction = static_cast<engine::Ease>(v); })
            .Serialized()
            .Field("inertia", &CFancyList::inertia)
            .Field("decelerationRate", &CFancyList::decelerationRate)
            .Field("draggable", &CFancyList::draggable)
            .Field("clickable", &CFancyList::clickable)
            .Field("scrollbar", &CFancyList::scrollbar)
            .Field("duration", &CFancyList::duration)
            .Field("viewport", &CFancyList::viewport)
            // Templates write the values themselves; the properties below check and refresh.
            .Property(
                "_cellInterval", [](const CFancyList& l) { return l._cellInterval; },
                [](CFancyList& l, float v) { l.SetCellInterval(v); })
            .Serialized()
            .Hidden()
            .Property(
                "_scrollOffset", [](const CFancyList& l) { return l._scrollOffset; },
                [](CFancyList& l, float v) { l._scrollOffset = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_loop", [](const CFancyList& l) { return l._loop; }, [](CFancyList& l, bool v) { l._loop = v; })
            .Serialized()
            .Hidden()
            .Property("CellInterval", &CFancyList::CellInterval, &CFancyList::SetCellInterval)
            .Property("ScrollOffset", &CFancyList::ScrollOffset, &CFancyList::SetScrollOffset)
            .Property("Loop", &CFancyList::Loop, &CFancyList::SetLoop)
            .Property("SnapEnabled", &CFancyList::SnapEnabled, &CFancyList::SetSnapEnabled)
            .Property("DataProvider", &CFancyList::DataProvider,
                      [](CFancyList& l, CFancyList::Items data) { l.SetDataProvider(std::move(data)); })
            .Property("LuaDataProvider", &CFancyList::LuaDataProvider,
                      [](CFancyList& l, ScriptTablePtr table) { l.SetLuaDataProvider(std::move(table)); })
            .Property("LuaItemRender", &CFancyList::LuaItemRender,
                      [](CFancyList& l, ScriptTablePtr cls) { l.SetLuaItemRender(std::move(cls)); })
            .Property("LuaItemRenderOption", &CFancyList::LuaItemRenderOption,
                      [](CFancyList& l, ScriptTablePtr option) { l.SetLuaItemRenderOption(std::move(option)); })
            .Property("RenderTemplatePath", &CFancyList::RenderTemplatePath,
                      [](CFancyList& l, const std::string& path) { l.SetRenderTemplatePath(path); })
            .Property("DataCount", &CFancyList::DataCount)
            .Property("ItemWidth", &CFancyList::ItemWidth)
            .Property("ItemHeight", &CFancyList::ItemHeight)
            .Property("ItemWidthOffset", &CFancyList::ItemWidthOffset)
            .Property("ItemHeightOffset", &CFancyList::ItemHeightOffset)
            .Property("ItemOffset", &CFancyList::ItemOffset)
            .Property("ViewportSize", &CFancyList::ViewportSize)
            .Property("Content", [](CFancyList& l) { return Ref<RectTransform>(l.Content()); })
            .Property("SelectIndex", &CFancyList::SelectIndex, &CFancyList::SetSelectIndex)
            .Method("GetItemData", &CFancyList::GetItemData)
            .Method("JumpTo", &CFancyList::JumpTo)
            .Method("ScrollToNext", &CFancyList::ScrollToNext)
            .Method("ScrollToLast", &CFancyList::ScrollToLast)
            .Method("ScrollToPosition", [](CFancyList& l, float position) { l.ScrollToPosition(position, nullptr); })
            .Method("ScrollToPosition",
                    [](CFancyList& l, float position, VoidDelegate onComplete) {
                        l.ScrollToPosition(position, std::move(onComplete));
                    })
            .Method("ScrollToPositionOnDuration",
                    [](CFancyList& l, float position, float time) {
                        l.ScrollToPositionOnDuration(position, time, nullptr);
                    })
            .Method("ScrollToPositionOnDuration",
                    [](CFancyList& l, float position, float time, VoidDelegate onComplete) {
                        l.ScrollToPositionOnDuration(position, time, std::move(onComplete));
                    })
            // The ease as its number; the callback may be left out.
            .Method("ScrollTo", [](CFancyList& l, float position, float time) { l.ScrollTo(position, time); })
            .Method("ScrollTo", [](CFancyList& l, float position, float time,
                                   int32_t ease) { l.ScrollTo(position, time, static_cast<engine::Ease>(ease)); })
            .Method("ScrollTo",
                    [](CFancyList& l, float position, float time, int32_t ease, VoidDelegate onComplete) {
                        l.ScrollTo(position, time, static_cast<engine::Ease>(ease), std::move(onComplete));
                    })
            .Method("ElasticScroll", &CFancyList::ElasticScroll)
            .Method("GetMovementDirection", &CFancyList::GetMovementDirection)
            .Method("OnReset", &CFancyList::OnReset)
            .Method("AddSelect", &CFancyList::AddSelect)
            .Method("RemoveSelect", &CFancyList::RemoveSelect)
            .Method("AddScroll", &CFancyList::AddScroll)
            .Method("RemoveScroll", &CFancyList::RemoveScroll)
            .Method("AddNextCall", &CFancyList::AddNextCall)
            .Method("RemoveNextCall", &CFancyList::RemoveNextCall)
            .Method("AddLastCall", &CFancyList::AddLastCall)
            .Method("RemoveLastCall", &CFancyList::RemoveLastCall)
            .Method("OnDrag",
                    [](CFancyList& l, UIDelegates::PointerDelegate callback) { l.OnDrag(std::move(callback)); })
            .Method("RemoveDrag", &CFancyList::RemoveDrag)
            .Method("OnBeginDrag",
                    [](CFancyList& l, UIDelegates::PointerDelegate callback) { l.OnBeginDrag(std::move(callback)); })
            .Method("RemoveBeginDrag", &CFancyList::RemoveBeginDrag)
            .Method("OnEndDrag",
                    [](CFancyList& l, UIDelegates::PointerDelegate callback) { l.OnEndDrag(std::move(callback)); })
            .Method("RemoveEndDrag", &CFancyList::RemoveEndDrag)
            .Method("AddDragCheckCall", &CFancyList::AddDragCheckCall)
            .Method("RemoveDragCheckCall", &CFancyList::RemoveDragCheckCall)
            .Method("AddSelectCheckCall", &CFancyList::AddSelectCheckCall)
            .Method("RemoveSelectCheckCall", &CFancyList::RemoveSelectCheckCall)
            .Method("AddScrollCheckCall", &CFancyList::AddScrollCheckCall)
            .Method("RemoveScrollCheckCall", &CFancyList::RemoveScrollCheckCall)
            .Method("AddPositionCheckCall", &CFancyList::AddPositionCheckCall)
            .Method("RemovePositionCheckCall", &CFancyList::RemovePositionCheckCall);
    }
};

namespace Qy {

void RegisterGridCarouselScriptTypes(reflect::Registry& registry) {
    GridCarouselScriptTypes::RegisterGrid(registry);
    GridCarouselScriptTypes::RegisterRender(registry);
    GridCarouselScriptTypes::RegisterCarousel(registry);
}

}  // namespace Qy
