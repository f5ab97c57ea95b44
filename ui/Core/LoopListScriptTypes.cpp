/*
 * Binds the loop list, the hoop and the tree to the names that templates and scripts use.
 * RegisterLoopListScriptTypes fills one registry with three independent registrations, each adding
 * the class and, for the loop list and the hoop, its mode enum first. Plain entries point at C++
 * members, while lambdas fix the argument list, supply values that were left out, move lists and
 * tables on, and turn a table path into a native list. The three classes have different bases, so
 * a member shared by name, such as DataProvider, is registered separately for the hoop and the
 * tree and can differ between them.
 */
#include "ui/Core/LoopListScriptTypes.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "ui/Core/CHoop.h"
#include "ui/Core/CLoopList.h"
#include "ui/Core/CTree.h"
#include "ui/Core/TypeNameProperty.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using engine::RectTransform;
using engine::Vector2;
using reflect::ScriptValue;
using CallBack = CCanvas::CallBack;
using ScriptTablePtr = std::shared_ptr<reflect::ScriptTable>;

// Lists just what the loop list adds to CList, together with the enum that names its modes.
void RegisterLoopList(reflect::Registry& registry) {
    registry.Enum<CLoopList::Mode>("CLoopList.Mode")
        .Value("Horizontal", CLoopList::Mode::Horizontal)
        .Value("Vertical", CLoopList::Mode::Vertical);
    // CList is the registered base, so members such as DataProvider, SelectIndex and GotoIndex
    // belong to that entry and are not repeated. OnEndDrag is the exception: it is bound again so
    // that the call is resolved on CLoopList and not on CList.
    registry.Class<CLoopList, CList>("CLoopList")
        .Field("mode", &CLoopList::mode)
        .Field("lerpScale", &CLoopList::lerpScale)
        .Property("CenterIndex", &CLoopList::CenterIndex, &CLoopList::SetCenterIndex)
        .Method("AddChange", &CLoopList::AddChange)
        .Method("RemoveChange", &CLoopList::RemoveChange)
        .Method("OnEndDrag", [](CLoopList& l, engine::PointerEventData& eventData) { l.OnEndDrag(eventData); });
}

// The hoop is a UIBehaviour, not a CCanvas or a CList, so its data, render and drag members all
// have to be registered here, even where their names match the list's.
void RegisterHoop(reflect::Registry& registry) {
    registry.Enum<CHoop::HoopMode>("CHoop.HoopMode")
        .Value("FixCenter", CHoop::HoopMode::FixCenter)
        .Value("FreeDrag", CHoop::HoopMode::FreeDrag);
    // Kept in a variable because TypeNameProperty takes the builder and the registry as arguments;
    // the chain then goes on from what it returns.
    auto type = registry.Class<CHoop, engine::UIBehaviour>("CHoop");
    // The settings up to hoopMode, and later content and backSpeed, are bound as raw fields, so
    // writing them runs no setter. Serialized belongs to itemType, the entry just before it, and
    // would mark a different member if moved. The provider and render setters take their value by
    // copy and move it on, which spares a second copy of a long list. ItemWidth and ItemHeight can
    // be read but not assigned. AddChild passes its transform and position on unchanged, with no
    // null check of its own.
    type.Field("is3D", &CHoop::is3D)
        .Field("rotationX", &CHoop::rotationX)
        .Field("itemRenderTemplate", &CHoop::itemRenderTemplate)
        .Field("radius", &CHoop::radius)
        .Field("minScale", &CHoop::minScale)
        .Field("minAlpha", &CHoop::minAlpha)
        .Field("hoopMode", &CHoop::hoopMode);
    // Copies keep the render type.
    TypeNameProperty(type, registry, "itemType", &CHoop::itemType)
        .Serialized()
        .Field("content", &CHoop::content)
        .Field("backSpeed", &CHoop::backSpeed)
        .Property("DataProvider", &CHoop::DataProvider,
                  [](CHoop& h, std::optional<CHoop::DataList> value) { h.SetDataProvider(std::move(value)); })
        .Property("LuaDataProvider", &CHoop::LuaDataProvider,
                  [](CHoop& h, ScriptTablePtr value) { h.SetLuaDataProvider(std::move(value)); })
        .Property("LuaItemRender", &CHoop::LuaItemRender,
                  [](CHoop& h, ScriptTablePtr value) { h.SetLuaItemRender(std::move(value)); })
        .Property("LuaItemRenderOption", &CHoop::LuaItemRenderOption,
                  [](CHoop& h, ScriptTablePtr value) { h.SetLuaItemRenderOption(std::move(value)); })
        .Property("ItemWidth", &CHoop::ItemWidth)
        .Property("ItemHeight", &CHoop::ItemHeight)
        .Method("AddOnCenter", &CHoop::AddOnCenter)
        .Method("AddSelect", &CHoop::AddSelect)
        .Method("ClearSelect", &CHoop::ClearSelect)
        .Method("GotoIndex", &CHoop::GotoIndex)
        .Method("GotoLast", &CHoop::GotoLast)
        .Method("GotoNext", &CHoop::GotoNext)
        .Method("Rotate", &CHoop::Rotate)
        .Method("InitItemRender", &CHoop::InitItemRender)
        .Method("AddChild", [](CHoop& h, RectTransform* trans, const Vector2& pos) { h.AddChild(trans, pos); })
        .Method("EndDrag", &CHoop::EndDrag)
        .Method("OnRenderClick", &CHoop::OnRenderClick)
        .Method("OnBeginDrag", [](CHoop& h, engine::PointerEventData& eventData) { h.OnBeginDrag(eventData); })
        .Method("OnDrag", [](CHoop& h, engine::PointerEventData& eventData) { h.OnDrag(eventData); })
        .Method("OnEndDrag", [](CHoop& h, engine::PointerEventData& eventData) { h.OnEndDrag(eventData); })
        .Method("Update", [](CHoop& h) { h.Update(); });
}

// The tree shares its CCanvas base with CList but not CList itself, so selection, data and drag
// members are bound again against CTree.
void RegisterTree(reflect::Registry& registry) {
    // As with the hoop, the builder needs a name so that it can be passed to TypeNameProperty
    // halfway through.
    auto type = registry.Class<CTree, CCanvas>("CTree");
    // Serialized applies to itemRender and must directly follow it. renderIndexDic, DataCount, the
    // item sizes and offsets, and DrawingRenders are getter only. DoSelect accepts a script table
    // or a native list; a null table becomes an empty path, and DoSelect is still called with it.
    // GotoIndex is spelled out in three forms: 3 alone runs GotoIndex(3, false, nullptr), 3 with
    // true runs GotoIndex(3, true, nullptr), and the full form moves its callback on. A change to
    // the C++ signature has to be made in all three.
    type.Field("dragMode", &CTree::dragMode)
        .Field("dragThreshold", &CTree::dragThreshold)
        .Field("pad", &CTree::pad)
        .Field("renderTemplate", &CTree::renderTemplate)
        .Field("childTreeOffset", &CTree::childTreeOffset)
        .Field("autoFold", &CTree::autoFold)
        .Field("autoSelectChildFirstRender", &CTree::autoSelectChildFirstRender);
    // Copies keep the render type.
    TypeNameProperty(type, registry, "itemRender", &CTree::itemRender)
        .Serialized()
        .Field("level", &CTree::level)
        .Field("canDrag", &CTree::canDrag)
        .Field("parentTree", &CTree::parentTree)
        .Field("parentRender", &CTree::parentRender)
        .Property("renderIndexDic", &CTree::RenderIndexDic)
        .Property("DataCount", &CTree::DataCount)
        .Property("ItemWidth", &CTree::ItemWidth)
        .Property("ItemHeight", &CTree::ItemHeight)
        .Property("ItemOffset", &CTree::ItemOffset)
        .Property("ItemWidthOffset", &CTree::ItemWidthOffset)
        .Property("ItemHeightOffset", &CTree::ItemHeightOffset)
        .Property("LuaItemRender", &CTree::LuaItemRender,
                  [](CTree& t, ScriptTablePtr value) { t.SetLuaItemRender(std::move(value)); })
        // Set only: reads nil.
        .Property(
            "TreeBgPath", [](const CTree&) { return std::optional<std::string>(); },
            [](CTree& t, const std::optional<std::string>& value) { t.SetTreeBgPath(value); })
        .Property("LuaDataProvider", &CTree::LuaDataProvider,
                  [](CTree& t, ScriptTablePtr value) { t.SetLuaDataProvider(std::move(value)); })
        .Property("DataProvider", &CTree::DataProvider,
                  [](CTree& t, std::optional<CTree::DataList> value) { t.SetDataProvider(std::move(value)); })
        .Property(
            "SelectIndex", [](const CTree& t) { return t.SelectIndex(); },
            [](CTree& t, int32_t value) { t.SetSelectIndex(value); })
        .Property("SelectList", &CTree::SelectList,
                  [](CTree& t, std::vector<int32_t> value) { t.SetSelectList(std::move(value)); })
        .Property("DrawingRenders", &CTree::DrawingRenders)
        .Method("GetItemData", &CTree::GetItemData)
        .Method("AddSelect", &CTree::AddSelect)
        .Method("CallSelectFunc", &CTree::CallSelectFunc)
        .Method("RemoveSelect", &CTree::RemoveSelect)
        .Method("AddDeSelect", &CTree::AddDeSelect)
        .Method("RemoveDeSelect", &CTree::RemoveDeSelect)
        .Method("IsSelected", &CTree::IsSelected)
        .Method("AppendSelect", &CTree::AppendSelect)
        .Method("DeSelect", &CTree::DeSelect)
        .Method("ClearSelect", &CTree::ClearSelect)
        .Method("SetRenderSelect", &CTree::SetRenderSelect)
        .Method("DataChanged", &CTree::DataChanged)
        // A table's array values, or a native list.
        .Method("DoSelect",
                [](CTree& t, const ScriptTablePtr& path) { t.DoSelect(path ? path->Items() : CTree::DataList()); })
        .Method("DoSelect", [](CTree& t, const CTree::DataList& path) { t.DoSelect(path); })
        // The trailing flag and the callback may be left out.
        .Method("GotoIndex", [](CTree& t, int32_t index) { t.GotoIndex(index, false, nullptr); })
        .Method("GotoIndex", [](CTree& t, int32_t index, bool anim) { t.GotoIndex(index, anim, nullptr); })
        .Method("GotoIndex", [](CTree& t, int32_t index, bool anim,
                                CallBack callback) { t.GotoIndex(index, anim, std::move(callback)); })
        .Method("OnInitializePotentialDrag",
                [](CTree& t, engine::PointerEventData& eventData) { t.OnInitializePotentialDrag(eventData); })
        .Method("OnBeginDrag", [](CTree& t, engine::PointerEventData& eventData) { t.OnBeginDrag(eventData); })
        .Method("OnDrag", [](CTree& t, engine::PointerEventData& eventData) { t.OnDrag(eventData); })
        .Method("OnEndDrag", [](CTree& t, engine::PointerEventData& eventData) { t.OnEndDrag(eventData); });
}

}  // namespace

// The three registrations share nothing but the registry. A new type of this family needs its own
// helper and a call here, or its names stay unknown to templates and scripts.
void RegisterLoopListScriptTypes(reflect::Registry& registry) {
    RegisterLoopList(registry);
    RegisterHoop(registry);
    RegisterTree(registry);
}

}  // namespace Qy
