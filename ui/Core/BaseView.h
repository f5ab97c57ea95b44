#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "resources/Loader/Vo/ItemVo.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

// The page view of a tab navigation: a plain object pairing a page object with its data. Bound to
// a script table (the table is the instance), the table's functions decide and no native
// operation runs; unbound, the virtual operations do, and the page comes from a template load.
//
// Script protocol, read raw on the table itself:
//   "__cname"                          read as text at binding
//   loadTemplate(instance, assetName)  when the page must load its object
//   setObj(instance, pageObject)       when the page object is set
//   setData(instance, data)            at every data change
//   setActive(instance, visible)       when the page is shown or hidden
//   "isLoadingTemplate", "myObj"       read at every access of IsLoadingTemplate and MyObj
class BaseView {
public:
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;
    using ScriptFunctionPtr = std::shared_ptr<engine::reflect::ScriptFunction>;

    BaseView() = default;
    virtual ~BaseView() = default;
    BaseView(const BaseView&) = delete;
    BaseView& operator=(const BaseView&) = delete;

    ScriptTablePtr luaInstance;
    ScriptFunctionPtr luaLoadFunction;
    ScriptFunctionPtr luaSetObjFunction;
    ScriptFunctionPtr luaSetDataFunction;
    ScriptFunctionPtr luaSetActiveFunction;

    virtual void BindLuaView(ScriptTablePtr luaViewClass);
    // Bound, the script loads and places the page itself; unbound, the agent loads the template and
    // LoadComplete takes it.
    virtual void LoadTemplate(const std::string& assetName);
    // Takes one instance of the template under ParentTransfrom and keeps the handle for good.
    virtual void LoadComplete(const std::shared_ptr<ItemVo>& vo);
    virtual void InitUI() {}
    virtual void OnGUI(const engine::reflect::ScriptValue&) {}
    // Drops the page, its data and the script; a template load still under way is dropped when it
    // arrives. No script function is called.
    virtual void OnDestroy();

    bool IsLoadingTemplate() const;
    engine::GameObject* MyObj() const;
    // Then applies the data set before, if any, again.
    void SetMyObj(engine::GameObject* value);
    void SetData(const engine::reflect::ScriptValue& value);
    void SetActive(bool value);

    const engine::reflect::ScriptValue& data() const { return _data; }
    engine::RectTransform* SelfTransform() const { return _selfTransfrom.Get(); }
    engine::Transform* ParentTransfrom() const { return _parentTransfrom.Get(); }
    void SetParentTransfrom(engine::Transform* value) { _parentTransfrom = value; }
    // The bound table's "__cname"; "" before binding, none when the table has none.
    const std::optional<std::string>& LuaViewName() const { return luaViewName; }

protected:
    engine::Ref<engine::GameObject> _myObj;
    engine::Ref<engine::RectTransform> _selfTransfrom;
    engine::reflect::ScriptValue _data;
    bool _isLoading = false;
    std::optional<std::string> luaViewName = std::string();

private:
    engine::Ref<engine::Transform> _parentTransfrom;
    std::shared_ptr<ItemVo> _templateItem;
    // Loads under way hold it weakly: one that arrives after OnDestroy, or after the view is gone,
    // is dropped without taking an instance.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
