/*
 * Describes the render, view, tree and authoring classes to the reflection registry, which ties
 * each registered name to a C++ member or accessor. One public function runs four private helpers,
 * and each helper chains its members onto the builder that Class or Enum returns. Pointers cross
 * as Ref handles: getters wrap the raw pointer and setters unwrap it with Get. Nothing is kept
 * here between calls; the registry passed in holds the whole result.
 */
#include "ui/Core/RenderScriptTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/BaseView.h"
#include "ui/Core/CTree.h"
#include "ui/Core/ModuleCreateOptions.h"
#include "ui/Core/TreeRender.h"
#include "ui/Core/TypeNameProperty.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using reflect::ScriptValue;
using ScriptTablePtr = std::shared_ptr<reflect::ScriptTable>;
using ScriptFunctionPtr = std::shared_ptr<reflect::ScriptFunction>;

// Registers the base item render and the combo-box record. The names in quotes are what a script
// uses, and they do not follow a rename of the C++ member, so the two have to be changed with
// care.
void RegisterRender(reflect::Registry& registry) {
    // Constructor is what lets a render be made from its registered type: MakeRenderOf gives null
    // for a type without a create function. The lua members are plain Fields, so writing one
    // stores the value and runs no code of the class, while Render and IsDirty go through their
    // setters. data and SelfTransform are given a getter alone. TweenIn is registered twice, as
    // BindLuaRender is, so that a script may leave out the callback; the short form passes null
    // for it.
    registry.Class<BaseRender>("BaseRender")
        .Constructor<>()
        .Field("luaRender", &BaseRender::luaRender)
        .Field("luaInstance", &BaseRender::luaInstance)
        .Field("luaNewFunction", &BaseRender::luaNewFunction)
        .Field("luaSetObjFunction", &BaseRender::luaSetObjFunction)
        .Field("luaSetDataFunction", &BaseRender::luaSetDataFunction)
        .Field("luaOnDestroyFunction", &BaseRender::luaOnDestroyFunction)
        .Field("luaSetActiveFunction", &BaseRender::luaSetActiveFunction)
        .Field("luaScrollTween", &BaseRender::luaScrollTween)
        .Field("luaTweenIn", &BaseRender::luaTweenIn)
        .Field("luaTweenOut", &BaseRender::luaTweenOut)
        .Property("data", &BaseRender::data)
        .Property(
            "Render", [](const BaseRender& r) { return Ref<CBaseRender>(r.Render()); },
            [](BaseRender& r, Ref<CBaseRender> cell) { r.SetRender(cell.Get()); })
        .Property("SelfTransform", [](const BaseRender& r) { return Ref<RectTransform>(r.SelfTransform()); })
        .Property("IsDirty", &BaseRender::IsDirty, &BaseRender::SetIsDirty)
        // The option table may be left out.
        .Method("BindLuaRender", [](BaseRender& r, ScriptTablePtr cls) { r.BindLuaRender(std::move(cls), nullptr); })
        .Method("BindLuaRender", [](BaseRender& r, ScriptTablePtr cls,
                                    ScriptTablePtr option) { r.BindLuaRender(std::move(cls), std::move(option)); })
        .Method("InitUI", &BaseRender::InitUI)
        .Method("SetData", &BaseRender::SetData)
        .Method("OnGUI", &BaseRender::OnGUI)
        .Method("OnDestroy", &BaseRender::OnDestroy)
        .Method("SetActive", &BaseRender::SetActive)
        .Method("ScrollTween", &BaseRender::ScrollTween)
        .Method("TweenIn", [](BaseRender& r) { r.TweenIn(nullptr); })
        .Method("TweenIn", [](BaseRender& r, const ScriptFunctionPtr& onComplete) { r.TweenIn(onComplete); })
        .Method("TweenOut", &BaseRender::TweenOut);
    // A plain record with no base class named: a script can construct one and fill in its label.
    registry.Class<ComboBoxBaseVO>("ComboBoxBaseVO").Constructor<>().Field("label", &ComboBoxBaseVO::label);
}

// Registers the page view, whose surface resembles BaseRender's but adds template loading and a
// parent transform.
void RegisterView(reflect::Registry& registry) {
    // MyObj and ParentTransfrom can be assigned and pass through SetMyObj and SetParentTransfrom.
    // IsLoadingTemplate, LuaViewName, data and SelfTransform have a getter alone, so a script can
    // read the loading state but not set it. The spelling ParentTransfrom is part of the script
    // interface; correcting it in the string would break scripts that use it.
    registry.Class<BaseView>("BaseView")
        .Constructor<>()
        .Field("luaInstance", &BaseView::luaInstance)
        .Field("luaLoadFunction", &BaseView::luaLoadFunction)
        .Field("luaSetObjFunction", &BaseView::luaSetObjFunction)
        .Field("luaSetDataFunction", &BaseView::luaSetDataFunction)
        .Field("luaSetActiveFunction", &BaseView::luaSetActiveFunction)
        .Property("data", &BaseView::data)
        .Property("SelfTransform", [](const BaseView& v) { return Ref<RectTransform>(v.SelfTransform()); })
        .Property("LuaViewName", &BaseView::LuaViewName)
        .Property(
            "ParentTransfrom", [](const BaseView& v) { return Ref<engine::Transform>(v.ParentTransfrom()); },
            [](BaseView& v, Ref<engine::Transform> parent) { v.SetParentTransfrom(parent.Get()); })
        .Property("IsLoadingTemplate", &BaseView::IsLoadingTemplate)
        .Property(
            "MyObj", [](const BaseView& v) { return Ref<GameObject>(v.MyObj()); },
            [](BaseView& v, Ref<GameObject> page) { v.SetMyObj(page.Get()); })
        .Method("BindLuaView", &BaseView::BindLuaView)
        .Method("LoadTemplate", &BaseView::LoadTemplate)
        .Method("LoadComplete", &BaseView::LoadComplete)
        .Method("InitUI", &BaseView::InitUI)
        .Method("OnGUI", &BaseView::OnGUI)
        .Method("OnDestroy", &BaseView::OnDestroy)
        .Method("SetData", &BaseView::SetData)
        .Method("SetActive", &BaseView::SetActive);
}

// Registers the tree control and its node render.
void RegisterTree(reflect::Registry& registry) {
    // No constructor and no members are given, so scripts get CTree as a type, for instance as the
    // value of ChildTree, with CCanvas as its base.
    registry.Class<CTree, CCanvas>("CTree");
    // Naming BaseRender as the base matters beyond inherited members: MakeRenderOf climbs the base
    // links until it meets the class asked for, so a TreeRender can serve where a BaseRender is
    // wanted. The builder is kept in a variable because TypeNameProperty below takes it as an
    // argument.
    auto tree = registry.Class<TreeRender, BaseRender>("TreeRender");
    tree.Constructor<>()
        .Property("Level", &TreeRender::Level, &TreeRender::SetLevel)
        .Property("TreeBgPath", &TreeRender::TreeBgPath, &TreeRender::SetTreeBgPath)
        .Property("ChildData", &TreeRender::ChildData, &TreeRender::SetChildData)
        .Property("ChildRenderName", &TreeRender::ChildRenderName, &TreeRender::SetChildRenderName)
        .Property("ChildLuaRenderType", &TreeRender::ChildLuaRenderType)
        .Property("ChildTreeHeight", &TreeRender::ChildTreeHeight, &TreeRender::SetChildTreeHeight)
        .Property("IsShowChildTree", &TreeRender::IsShowChildTree, &TreeRender::SetIsShowChildTree)
        .Property(
            "ChildTree", [](const TreeRender& t) { return Ref<CTree>(t.ChildTree()); },
            [](TreeRender& t, Ref<CTree> childTree) { t.SetChildTree(childTree.Get()); });
    // TypeNameProperty is a free function, so it interrupts the chain; it returns the builder, and
    // the remaining members are chained onto its result.
    TypeNameProperty(tree, registry, "ChildRenderType", &TreeRender::ChildRenderType)
        .Field("ChildClickStack", &TreeRender::ChildClickStack)
        .Field("HasChildStack", &TreeRender::HasChildStack)
        .Method("HasChildData", &TreeRender::HasChildData)
        .Method("CreatChildTree", &TreeRender::CreatChildTree);
}

// Registers the view types and both authoring components, the current one and the older one.
void RegisterAuthoring(reflect::Registry& registry) {
    // The names match those ViewTypeName returns, 自定义 included. A new enumerator has to be added
    // in both places, or its text and its registered name part ways.
    registry.Enum<ViewType>("ViewType")
        .Value("None", ViewType::None)
        .Value("DisplayObj", ViewType::DisplayObj)
        .Value("BaseView", ViewType::BaseView)
        .Value("BasePanel", ViewType::BasePanel)
        .Value("WindowPanel", ViewType::WindowPanel)
        .Value("WindowT2Panel", ViewType::WindowT2Panel)
        .Value("FirstPanel", ViewType::FirstPanel)
        .Value("FullPanel", ViewType::FullPanel)
        .Value("FullT2Panel", ViewType::FullT2Panel)
        .Value("FullT3Panel", ViewType::FullT3Panel)
        .Value("BaseRender", ViewType::BaseRender)
        .Value("TabNavPanel", ViewType::TabNavPanel)
        .Value("TabNavFullPanel", ViewType::TabNavFullPanel)
        .Value("TabNavMainView", ViewType::TabNavMainView)
        .Value("TabNavSubView", ViewType::TabNavSubView)
        .Value("自定义", ViewType::自定义)
        .Value("NotifyPanel", ViewType::NotifyPanel);
    // Templates carry them; scripts do not see them. widgetList, a map, is not serialized.
    registry.Class<ModuleCreateOptions, engine::Component>("ModuleCreateOptions")
        .ScriptVisible(false)
        .Field("viewType", &ModuleCreateOptions::viewType)
        .Field("autoLoad", &ModuleCreateOptions::autoLoad)
        .Field("自定义基类", &ModuleCreateOptions::自定义基类)
        .Field("genCreateModulePanelFunc", &ModuleCreateOptions::genCreateModulePanelFunc)
        .Field("addTranSafeArea", &ModuleCreateOptions::addTranSafeArea)
        .Field("isInitCom", &ModuleCreateOptions::isInitCom)
        .Method("ForceNotLoad", &ModuleCreateOptions::ForceNotLoad)
        .Method("IsPanel", &ModuleCreateOptions::IsPanel)
        .Method("GetViewTypeStr", &ModuleCreateOptions::GetViewTypeStr);
    // The registered name carries the Qy prefix, which keeps it clearly apart from
    // ModuleCreateOptions above, a different class whose name differs by one letter.
    registry.Class<ModuleCreateOption, engine::Component>("Qy.ModuleCreateOption")
        .ScriptVisible(false)
        .Field("viewType", &ModuleCreateOption::viewType)
        .Field("customViewType", &ModuleCreateOption::customViewType);
}

}  // namespace

// RegisterRender comes before RegisterTree, so BaseRender is already registered when TreeRender
// names it as its base.
void RegisterRenderScriptTypes(reflect::Registry& registry) {
    RegisterRender(registry);
    RegisterView(registry);
    RegisterTree(registry);
    RegisterAuthoring(registry);
}

}  // namespace Qy
