/*
 * Pairs a page object with its data, through a bound script table or natively. Unbound,
 * LoadTemplate asks the agent for the template, LoadComplete places the instance, and SetMyObj
 * stores it, runs InitUI and replays any data already set. Page and data may therefore arrive in
 * either order. A non-null luaInstance sends these steps to the script instead.
 */
#include "ui/Core/BaseView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/ScriptEntries.h"

namespace reflect = engine::reflect;

namespace {

// Calls through a copy of the reference: the script may rebind or destroy the view meanwhile.
template <class... A>
void Call(const BaseView::ScriptFunctionPtr& function, const A&... args) {
    // Each script function is optional: one the table lacks is skipped.
    if (!function) return;
    const BaseView::ScriptFunctionPtr held = function;
    reflect::CallFunction(*held, args...);
}

}  // namespace

void BaseView::BindLuaView(ScriptTablePtr luaViewClass) {
    luaInstance = std::move(luaViewClass);
    // Binding null unbinds the view: the name and functions go too, and the native operations take
    // over.
    if (!luaInstance) {
        luaViewName.reset();
        luaLoadFunction = luaSetObjFunction = luaSetDataFunction = luaSetActiveFunction = nullptr;
        return;
    }
    luaViewName = ScriptEntries::ToText(luaInstance->Get("__cname"));
    luaLoadFunction = luaInstance->GetFunction("loadTemplate");
    luaSetObjFunction = luaInstance->GetFunction("setObj");
    luaSetDataFunction = luaInstance->GetFunction("setData");
    luaSetActiveFunction = luaInstance->GetFunction("setActive");
}

void BaseView::LoadTemplate(const std::string& assetName) {
    if (luaInstance) {
        Call(luaLoadFunction, luaInstance, assetName);
        return;
    }
    // Set before the request, so that an answer arriving within the call could still clear it.
    _isLoading = true;
    VeskUIAgent::LoadUITemplate(assetName,
                                [this, alive = std::weak_ptr<const bool>(_alive)](const std::shared_ptr<ItemVo>& vo) {
                                    // Tested before the view is touched: the callback holds only a
                                    // raw pointer to it, which may dangle by now.
                                    if (alive.expired()) return;
                                    LoadComplete(vo);
                                });
}

void BaseView::LoadComplete(const std::shared_ptr<ItemVo>& vo) {
    // Cleared before the checks below, so a load that yields no page also ends the loading state.
    _isLoading = false;
    engine::GameObject* page = vo && vo->getInstance ? vo->getInstance() : nullptr;
    if (!page) return;
    engine::Transform* transform = page->GetTransform();
    // The parent is read on arrival, not when the load starts, so it may still be set in between.
    transform->SetParent(ParentTransfrom(), false);
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalScale(engine::Vector3::One());
    // The instance holds a reference of the template's bundle, which the view never gives back.
    _templateItem = vo;
    // Comes last, since InitUI and OnGUI run inside it and find the page already placed.
    SetMyObj(page);
}

bool BaseView::IsLoadingTemplate() const {
    return luaInstance ? ScriptEntries::ToBool(luaInstance->Get("isLoadingTemplate")) : _isLoading;
}

engine::GameObject* BaseView::MyObj() const {
    return luaInstance ? luaInstance->Get("myObj").As<engine::GameObject>() : _myObj.Get();
}

void BaseView::SetMyObj(engine::GameObject* value) {
    if (!luaInstance) {
        _myObj = value;
        // A page whose transform is not a RectTransform leaves SelfTransform null.
        _selfTransfrom = value ? dynamic_cast<engine::RectTransform*>(value->GetTransform()) : nullptr;
        InitUI();
    } else {
        Call(luaSetObjFunction, luaInstance, value);
    }
    if (_data.IsNil()) return;
    // SetData assigns its argument to _data, so it gets a copy rather than a reference to that
    // same field.
    const reflect::ScriptValue data = _data;
    SetData(data);
}

void BaseView::SetData(const reflect::ScriptValue& value) {
    _data = value;
    if (luaInstance) {
        Call(luaSetDataFunction, luaInstance, _data);
        return;
    }
    // Without a page the data just waits in _data until SetMyObj applies it. The bound path above
    // makes no such check.
    if (_myObj) OnGUI(_data);
}

void BaseView::SetActive(bool value) {
    if (luaInstance) {
        Call(luaSetActiveFunction, luaInstance, value);
        return;
    }
    if (engine::GameObject* page = _myObj.Get()) page->SetActive(value);
}

void BaseView::OnDestroy() {
    _myObj = nullptr;
    _data = {};
    luaInstance = nullptr;
    luaLoadFunction = nullptr;
    luaSetObjFunction = nullptr;
    luaSetDataFunction = nullptr;
    _selfTransfrom = nullptr;
    _parentTransfrom = nullptr;
    // Replacing the token expires the weak copies held by loads under way, while loads started
    // later get a live one.
    _alive = std::make_shared<const bool>(true);
}
