/*
 * Routes each operation of a list item either to a bound script or to native code. BindLuaRender
 * looks the script functions up once and makes luaInstance; from then on a non-null luaInstance,
 * not luaRender, is what selects the script path. SetRender attaches the cell and SetData passes
 * the data on.
 */
#include "ui/Core/BaseRender.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace reflect = engine::reflect;

namespace {

// Calls through a copy of the reference: the script may rebind or destroy the render meanwhile.
template <class... A>
void Call(const BaseRender::ScriptFunctionPtr& function, const A&... args) {
    // Only "new" is required of a script class; a call to any other function it lacks does
    // nothing.
    if (!function) return;
    const BaseRender::ScriptFunctionPtr held = function;
    reflect::CallFunction(*held, args...);
}

}  // namespace

void BaseRender::BindLuaRender(ScriptTablePtr luaRenderClass, ScriptTablePtr luaItemRenderOption) {
    luaRender = std::move(luaRenderClass);
    // A null class makes each lookup null, so binding one ends at the throw below.
    const auto lookUp = [this](const char* key) { return luaRender ? luaRender->GetFunction(key) : nullptr; };
    luaNewFunction = lookUp("new");
    luaSetObjFunction = lookUp("setObj");
    luaSetDataFunction = lookUp("setData");
    luaSetActiveFunction = lookUp("setActive");
    luaOnDestroyFunction = lookUp("onDestroy");
    luaScrollTween = lookUp("scrollTween");
    luaTweenIn = lookUp("tweenIn");
    luaTweenOut = lookUp("tweenOut");
    // Thrown before luaInstance is assigned, so a failed binding leaves the earlier instance in
    // place.
    if (!luaNewFunction) throw std::runtime_error(NO_NEW_FUNCTION);
    // "new" is called as a plain function: the option alone, never the class.
    const ScriptFunctionPtr create = luaNewFunction;
    // An empty result leaves luaInstance null, and the render then behaves as unbound.
    luaInstance = luaItemRenderOption
                      ? reflect::CallFunctionFor<ScriptTablePtr>(*create, luaItemRenderOption).value_or(nullptr)
                      : reflect::CallFunctionFor<ScriptTablePtr>(*create).value_or(nullptr);
}

void BaseRender::SetRender(CBaseRender* value) {
    _render = value;
    _selfTransfrom = value ? value->GetRectTransform() : nullptr;
    if (!luaInstance) {
        InitUI();
        return;
    }
    // Detaching with a null cell still reaches the script, with a null object.
    Call(luaSetObjFunction, luaInstance, value ? value->GetGameObject() : nullptr);
}

// The cell's default label is filled in both modes, before the script or OnGUI sees the data.
// Unbound and without a cell the data is only stored, and SetRender does not apply it later, so
// the cell has to be attached first.
void BaseRender::SetData(const reflect::ScriptValue& value) {
    _data = value;
    CBaseRender* cell = _render.Get();
    // A cell without a default label has nothing to fill: the lookup is skipped.
    if (cell && cell->defaultLabel) cell->SetDefultLabel(_data);
    if (luaInstance) {
        Call(luaSetDataFunction, luaInstance, _data);
        return;
    }
    if (cell) OnGUI(_data);
}

void BaseRender::SetActive(bool value) {
    if (luaInstance) {
        Call(luaSetActiveFunction, luaInstance, value);
        return;
    }
    if (CBaseRender* cell = _render.Get()) cell->GetGameObject()->SetActive(value);
}

void BaseRender::ScrollTween(int32_t startIndex) { Call(luaScrollTween, luaInstance, startIndex); }

void BaseRender::TweenIn(const ScriptFunctionPtr& onComplete) { Call(luaTweenIn, luaInstance, onComplete); }

void BaseRender::TweenOut() { Call(luaTweenOut, luaInstance); }

void BaseRender::OnDestroy() {
    // Runs before the fields are cleared, because the script needs luaInstance as its argument.
    Call(luaOnDestroyFunction, luaInstance);
    _data = {};
    _render = nullptr;
    luaRender = nullptr;
    luaInstance = nullptr;
    luaNewFunction = nullptr;
    luaSetObjFunction = nullptr;
    luaSetDataFunction = nullptr;
    luaSetActiveFunction = nullptr;
    _selfTransfrom = nullptr;
}
