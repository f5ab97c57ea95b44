/*
 * Binds members of CList and CListDymatic to the names that templates and scripts use for them.
 * RegisterListScriptTypes runs both registrations against one registry, and the lambdas handed
 * over do their work later, when a member is reached by name. Many entries point straight at a C++
 * member, while the lambdas settle argument forms: they fill in flags that were left out, move
 * incoming values on, or turn a script table into a native list. The name strings are the contract
 * with templates and scripts, so changing one breaks its users even though the C++ still compiles.
 */
#include "ui/Core/ListScriptTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "ui/Core/CList.h"
#include "ui/Core/CListDymatic.h"
#include "ui/Core/TypeNameProperty.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using engine::Ref;
using reflect::ScriptValue;
using CallBack = CCanvas::CallBack;
using ScriptTablePtr = CList::ScriptTablePtr;

// The trailing flags and the callback may be left out.
template <class Go>
void GoMethod(reflect::TypeBuilder<CList>& type, const char* name, Go go) {
    // One name is registered three times, once per argument count, because a member pointer
    // carries no default arguments. For GotoIndex, a call with 5 runs GotoIndex(5, false,
    // nullptr), and a call with 5 and true runs GotoIndex(5, true, nullptr). The pointer is
    // captured by copy, since the lambdas are called after this function has returned.
    type.Method(name, [go](CList& l, int32_t index) { (l.*go)(index, false, nullptr); })
        .Method(name, [go](CList& l, int32_t index, bool anim) { (l.*go)(index, anim, nullptr); })
        .Method(name, [go](CList& l, int32_t index, bool anim, CallBack callback) {
            (l.*go)(index, anim, std::move(callback));
        });
}

// Adds the drag mode enum and then the list. Everything after the enum goes through one builder,
// so the member chains, TypeNameProperty and GoMethod all add to the same class entry.
void RegisterList(reflect::Registry& registry) {
    registry.Enum<CList::DragMode>("CList.DragMode")
        .Value("Follow", CList::DragMode::Follow)
        .Value("Adhere", CList::DragMode::Adhere)
        .Value("FollowAndAdhere", CList::DragMode::FollowAndAdhere);
    // The builder is held in a variable because TypeNameProperty and GoMethod are free functions
    // that take it as an argument, which a single unbroken chain could not give them.
    auto type = registry.Class<CList, CCanvas>("CList");
    // Fields are bound to the data members themselves, so writing one runs no CList setter, while
    // the writable properties go through CList's Set methods. Serialized marks the member added
    // just before it and must stay directly after itemRender. DataCount, the item sizes and
    // offsets, and DrawingRenders have a getter only. DataProvider is optional, which keeps a list
    // that was never set distinct from an empty one. AppendData fills its missing flags with
    // false: a value and true become goTo true, anim false.
    type.Field("columns", &CList::columns)
        .Field("autoColums", &CList::autoColums)
        .Field("pad", &CList::pad)
        .Field("leftTop", &CList::leftTop)
        .Field("rightBottom", &CList::rightBottom)
        .Field("itemScale", &CList::itemScale)
        .Field("dataCountLimit", &CList::dataCountLimit)
        .Field("maxSelectNum", &CList::maxSelectNum)
        .Field("canReselect1", &CList::canReselect1)
        .Field("autoCenter", &CList::autoCenter)
        .Field("dragMode", &CList::dragMode)
        .Field("dragThreshold", &CList::dragThreshold)
        .Field("renderTemplate", &CList::renderTemplate)
        .Field("managerRenderSelect", &CList::managerRenderSelect)
        .Field("needSelectItem", &CList::needSelectItem)
        .Field("reuseItem", &CList::reuseItem)
        .Field("minBarSize", &CList::minBarSize);
    // Copies keep the render type.
    TypeNameProperty(type, registry, "itemRender", &CList::itemRender)
        .Serialized()
        .Field("voiceID", &CList::voiceID)
        .Property("RenderTemplatePath", &CList::RenderTemplatePath, &CList::SetRenderTemplatePath)
        .Property("Sound", &CList::Sound, [](CList& l, const std::string& value) { l.SetSound(value); })
        .Property("LuaItemRender", &CList::LuaItemRender,
                  [](CList& l, ScriptTablePtr value) { l.SetLuaItemRender(std::move(value)); })
        .Property("LuaItemRenderOption", &CList::LuaItemRenderOption,
                  [](CList& l, ScriptTablePtr value) { l.SetLuaItemRenderOption(std::move(value)); })
        .Property("LuaDataProvider", &CList::LuaDataProvider,
                  [](CList& l, ScriptTablePtr value) { l.SetLuaDataProvider(std::move(value)); })
        .Property("DataProvider", &CList::DataProvider,
                  [](CList& l, std::optional<CList::DataList> value) { l.SetDataProvider(std::move(value)); })
        .Method("SetDataPrivide", &CList::SetDataPrivide)
        .Property("DataCount", &CList::DataCount)
        .Property("ItemWidth", &CList::ItemWidth)
        .Property("ItemHeight", &CList::ItemHeight)
        .Property("ItemOffset", &CList::ItemOffset)
        .Property("ItemWidthOffset", &CList::ItemWidthOffset)
        .Property("ItemHeightOffset", &CList::ItemHeightOffset)
        .Property(
            "SelectIndex", [](const CList& l) { return l.SelectIndex(); },
            [](CList& l, int32_t value) { l.SetSelectIndex(value); })
        .Property("SelectList", &CList::SelectList,
                  [](CList& l, std::vector<int32_t> value) { l.SetSelectList(std::move(value)); })
        // Set only: reads nil.
        .Property(
            "LuaSelectList", [](const CList&) { return ScriptTablePtr(); },
            [](CList& l, const ScriptTablePtr& value) { l.SetLuaSelectList(value); })
        .Property("DrawingRenders", &CList::DrawingRenders)
        .Method("IsSelected", &CList::IsSelected)
        .Method("AppendSelect", &CList::AppendSelect)
        .Method("DeSelect", &CList::DeSelect)
        .Method("AppendData", [](CList& l, ScriptValue vo) { l.AppendData(std::move(vo), false, false); })
        .Method("AppendData", [](CList& l, ScriptValue vo, bool goTo) { l.AppendData(std::move(vo), goTo, false); })
        .Method("AppendData",
                [](CList& l, ScriptValue vo, bool goTo, bool anim) { l.AppendData(std::move(vo), goTo, anim); })
        // A script table by its array values, or a native list.
        .Method("AppendDataList",
                [](CList& l, const ScriptTablePtr& list, bool goTo, bool anim) {
                    // A null table becomes an empty list and AppendDataList still runs. Both this
                    // form and the native one below need goTo and anim, as no shorter call is
                    // registered for them.
                    l.AppendDataList(list ? list->Items() : CList::DataList(), goTo, anim);
                })
        .Method("AppendDataList", [](CList& l, CList::DataList list, bool goTo,
                                     bool anim) { l.AppendDataList(std::move(list), goTo, anim); })
        .Method("GetItemData", &CList::GetItemData)
        .Method("DataChanged", &CList::DataChanged)
        .Method("getStartIndex", &CList::getStartIndex)
        .Method("OnBeginDrag", [](CList& l, engine::PointerEventData& eventData) { l.OnBeginDrag(eventData); })
        .Method("OnDrag", [](CList& l, engine::PointerEventData& eventData) { l.OnDrag(eventData); })
        .Method("OnEndDrag", [](CList& l, engine::PointerEventData& eventData) { l.OnEndDrag(eventData); })
        .Method("AddSelect", &CList::AddSelect)
        .Method("RemoveSelect", &CList::RemoveSelect)
        .Method("AddDeSelect", &CList::AddDeSelect)
        .Method("RemoveDeSelect", &CList::RemoveDeSelect)
        .Method("AddFirstLongClick", &CList::AddFirstLongClick)
        .Method("RemoveFirstLongClick", &CList::RemoveFirstLongClick)
        .Method("AddDataRequest", &CList::AddDataRequest)
        .Method("RemoveDataRequest", &CList::RemoveDataRequest)
        .Method("AddAdhere", &CList::AddAdhere)
        .Method("RemoveAdhere", &CList::RemoveAdhere)
        .Method("AddDraw", &CList::AddDraw)
        .Method("RemoveDraw", &CList::RemoveDraw);
    // The builder is still open here, so these two names join the same CList entry, each with its
    // three argument forms.
    GoMethod(type, "GotoIndex", &CList::GotoIndex);
    GoMethod(type, "MoveStep", &CList::MoveStep);
}

// The base given is engine::Component, not CList, so this entry takes no members from the list's
// registration.
void RegisterDymatic(reflect::Registry& registry) {
    registry.Class<CListDymatic, engine::Component>("CListDymatic")
        .Field("needUpdate", &CListDymatic::needUpdate)
        .Field("isVertical", &CListDymatic::isVertical)
        .Method("UpdateDrawOnce", &CListDymatic::UpdateDrawOnce);
}

}  // namespace

void RegisterListScriptTypes(reflect::Registry& registry) {
    RegisterList(registry);
    RegisterDymatic(registry);
}

}  // namespace Qy
