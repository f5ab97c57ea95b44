#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "ui/Core/CBaseRender.h"

namespace engine {
class RectTransform;
}

// The item render of a list cell: a plain object pairing a cell (CBaseRender) with what it shows.
// Bound to a script render class, the class's functions decide everything and no native operation
// runs; unbound, the virtual operations do, so native subclasses work without scripts.
//
// Script protocol, looked up raw on the class table when it is bound:
//   new(option) or new()          once, at binding; its result is the instance
//   setObj(instance, cellObject)  when the cell is attached
//   setData(instance, data)       at every data change
//   setActive(instance, visible)  when the list shows or hides the item
//   onDestroy(instance)           when the render is destroyed
//   scrollTween(instance, startIndex), tweenIn(instance, onComplete), tweenOut(instance)
// Lists construct the render, bind it, attach the cell, then set its data, in that order.
class BaseRender {
public:
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;
    using ScriptFunctionPtr = std::shared_ptr<engine::reflect::ScriptFunction>;

    static constexpr const char* NO_NEW_FUNCTION = "There is no 'new' call function!";

    BaseRender() = default;
    virtual ~BaseRender() = default;
    BaseRender(const BaseRender&) = delete;
    BaseRender& operator=(const BaseRender&) = delete;

    ScriptTablePtr luaRender;
    ScriptTablePtr luaInstance;
    ScriptFunctionPtr luaNewFunction;
    ScriptFunctionPtr luaSetObjFunction;
    ScriptFunctionPtr luaSetDataFunction;
    ScriptFunctionPtr luaOnDestroyFunction;
    ScriptFunctionPtr luaSetActiveFunction;
    ScriptFunctionPtr luaScrollTween;
    ScriptFunctionPtr luaTweenIn;
    ScriptFunctionPtr luaTweenOut;

    // Keeps the class and its functions, then makes the instance through "new". A class without
    // "new" throws std::runtime_error(NO_NEW_FUNCTION) and keeps what was looked up.
    virtual void BindLuaRender(ScriptTablePtr luaRenderClass, ScriptTablePtr luaItemRenderOption);
    virtual void InitUI() {}
    virtual void SetData(const engine::reflect::ScriptValue& value);
    virtual void OnGUI(const engine::reflect::ScriptValue&) {}
    // Keeps the onDestroy, scroll and tween functions, as a render never bound again needs none.
    virtual void OnDestroy();

    void SetActive(bool value);
    // No native fallback for these three.
    void ScrollTween(int32_t startIndex);
    void TweenIn(const ScriptFunctionPtr& onComplete);
    void TweenOut();

    const engine::reflect::ScriptValue& data() const { return _data; }
    CBaseRender* Render() const { return _render.Get(); }
    // Attaches the cell: bound, setObj gets the cell's scene object; unbound, InitUI runs.
    void SetRender(CBaseRender* value);
    engine::RectTransform* SelfTransform() const { return _selfTransfrom.Get(); }
    bool IsDirty() const { return _isDirty; }
    void SetIsDirty(bool value) { _isDirty = value; }

protected:
    engine::reflect::ScriptValue _data;
    engine::Ref<CBaseRender> _render;
    engine::Ref<engine::RectTransform> _selfTransfrom;
    bool _isDirty = false;
};

// The record a combo-box item may be: the text shown for the chosen item.
struct ComboBoxBaseVO {
    std::string label;
};
