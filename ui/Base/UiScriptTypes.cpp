/*
 * Publishes the UI toolkit to scripts by describing its classes to the reflection registry.
 * RegisterUiScriptTypes is the entry point: it runs the local helpers for the host agent, the
 * root, a few components and the utilities, and calls the registration functions of the other UI
 * modules. Most entries point straight at the native function. Where a script's form of an
 * argument differs from the native one, a lambda converts it: load callbacks are wrapped in a
 * handle, bare shader pointers are exchanged for owning ones, and eases arrive as integers.
 */
#include "ui/Base/UiScriptTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptCall.h"
#include "engine/reflect/Value.h"
#include "ui/Base/AudioRoot.h"
#include "ui/Base/CAutoLayerOut.h"
#include "ui/Base/CAutoScreen.h"
#include "ui/Base/CPanel.h"
#include "ui/Base/CTabNavigation.h"
#include "ui/Base/UIRoot.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Core/ContainerScriptTypes.h"
#include "ui/Core/EventScriptTypes.h"
#include "ui/Core/FontScriptTypes.h"
#include "ui/Core/FormScriptTypes.h"
#include "ui/Core/GridCarouselScriptTypes.h"
#include "ui/Core/ListScriptTypes.h"
#include "ui/Core/LoopListScriptTypes.h"
#include "ui/Core/MeshEffectScriptTypes.h"
#include "ui/Core/RenderScriptTypes.h"
#include "ui/Core/SpriteScriptTypes.h"
#include "ui/Core/TabScriptTypes.h"
#include "ui/Util/MathUtil.h"
#include "ui/Util/StringUtil.h"
#include "ui/Util/VeskUIUtil.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using engine::GameObject;
using engine::RectTransform;
using ItemCallBack = VeskUIAgent::ItemCallBack;

// A native load callback as a script holds it: a script cannot be handed a native function, so a
// script loader answers through callBack:Invoke(item).
struct ItemCallBackHandle {
    // Owned by the handle, so a loader may keep the handle and answer after the load function has
    // returned.
    ItemCallBack callBack;
    void Invoke(const std::shared_ptr<ItemVo>& item) const {
        // An empty callback is skipped, because calling an empty std::function throws. Nothing
        // here limits the number of calls: each Invoke runs the callback again.
        if (callBack) callBack(item);
    }
};

using ScriptLoadFun = std::function<void(const std::string&, std::shared_ptr<ItemCallBackHandle>)>;

// Adapts a script loader to the native signature. The native side passes a plain callback, and the
// script receives the same callback inside a handle.
VeskUIAgent::LoadFun ToLoadFun(ScriptLoadFun function) {
    // An empty function stays empty instead of being wrapped. A wrapper would count as an
    // installed hook, and the agent would then call it and fail inside.
    if (!function) return nullptr;
    return [function = std::move(function)](const std::string& path, ItemCallBack callBack) {
        // Each load gets a handle of its own, so several loads running at once keep their
        // callbacks apart. Shared ownership lets the script hold the handle until the item is
        // ready.
        function(path, std::make_shared<ItemCallBackHandle>(ItemCallBackHandle{std::move(callBack)}));
    };
}

// Scripts hand shaders back as bare objects; the engine's asset store holds the owning reference.
std::shared_ptr<engine::Shader> OwnedShader(engine::Shader* shader) {
    // Without a shader or a running engine there is no store to ask, and the caller gets null,
    // just as it does when no shader hook is set.
    if (!shader || !engine::Engine::Current()) return nullptr;
    // The store is searched by the object's address, and the result shares the store's ownership.
    // Building a new shared_ptr from the bare pointer would create a second owner and delete the
    // shader twice. The static cast is sound because the object looked up is already known to be a
    // shader.
    return std::static_pointer_cast<engine::Shader>(engine::Engine::Instance().Service<engine::AssetStore>().Find(shader));
}

// Registers the callback handle and the agent. The Set functions take script functions and turn
// them into hooks where needed; the entries after them let scripts call through those same hooks.
void RegisterAgent(reflect::Registry& registry) {
    // Registered so that scripts can call Invoke on the handle a loader receives. It is marked
    // abstract, as handles are made in ToLoadFun and not by scripts.
    registry.Class<ItemCallBackHandle>("VeskUIAgent.ItemCallBack")
        .Abstract()
        .Method("Invoke", &ItemCallBackHandle::Invoke);
    // LoadShader below returns a bare pointer to the script, so the pointer is good only while
    // something else still owns the shader.
    registry.Class<VeskUIAgent>("VeskUIAgent")
        .Abstract()
        .StaticField("IsEditorMode", &VeskUIAgent::IsEditorMode)
        .StaticField("isFanTi", &VeskUIAgent::isFanTi)
        .StaticField("FUNCTION_SHIELD", &VeskUIAgent::FUNCTION_SHIELD)
        .StaticMethod("InitLoadProxy",
                      [](ScriptLoadFun loadTexture, ScriptLoadFun loadTemplate) {
                          // Both loaders are replaced together. A script that passes just one of
                          // them clears the other, since an empty function is handed on as an
                          // empty hook.
                          VeskUIAgent::InitLoadProxy(ToLoadFun(std::move(loadTexture)),
                                                     ToLoadFun(std::move(loadTemplate)));
                      })
        .StaticMethod(
            "SetLoadShaderFun",
            [](std::function<engine::Shader*(const std::string&)> function) {
                // The script function returns a bare shader, so its result goes through
                // OwnedShader before the agent sees it. The test on function keeps an empty one
                // from becoming a hook that looks installed.
                VeskUIAgent::SetLoadShaderFun(
                    function ? VeskUIAgent::LoadShaderFun([function = std::move(function)](const std::string& name) {
                        return OwnedShader(function(name));
                    })
                             : nullptr);
            })
        .StaticMethod("SetLogInfo",
                      [](VeskUIAgent::LogInfoFun function) { VeskUIAgent::SetLogInfo(std::move(function)); })
        .StaticMethod("SetPlaySoundFun",
                      [](VeskUIAgent::PlaySoundFun function) { VeskUIAgent::SetPlaySoundFun(std::move(function)); })
        .StaticMethod("SetCheckOpenFun",
                      [](std::shared_ptr<engine::reflect::ScriptFunction> fun) {
                          // A null function removes the check, after which CheckOpen answers true
                          // for each key.
                          if (!fun) {
                              VeskUIAgent::SetCheckOpenFun(nullptr);
                              return;
                          }
                          // The lambda holds the script function by shared pointer, which keeps it
                          // available for as long as the hook is installed. The tab navigation is
                          // passed through for the length of the call.
                          VeskUIAgent::SetCheckOpenFun([fun](const std::string& key, CTabNavigation* tabNav) {
                              // A check whose runtime is gone counts as no check: open, as when unset.
                              if (!fun->IsAlive()) return true;
                              // The script receives the key first and the tab navigation second,
                              // in the order of the native hook.
                              const engine::reflect::Value args[] = {engine::reflect::Value::From(key),
                                                                     engine::reflect::Value::From(tabNav)};
                              // The script's result is converted to a bool, and a false one stops
                              // SetSelectIndex from making or showing the page.
                              return fun->Call(args).ToBool();
                          });
                      })
        .StaticMethod(
            "SetReleaseAtlasFun",
            [](VeskUIAgent::ReleaseAtlasFun function) { VeskUIAgent::SetReleaseAtlasFun(std::move(function)); })
        .StaticMethod("SetDisposeFun",
                      [](VeskUIAgent::DisposeFun function) { VeskUIAgent::SetDisposeFun(std::move(function)); })
        .StaticMethod(
            "SetEditorSetDirty",
            [](VeskUIAgent::EditorSetDirtyFun function) { VeskUIAgent::SetEditorSetDirty(std::move(function)); })
        .StaticMethod("LoadUITexture",
                      [](const std::string& path, ItemCallBack callBack) {
                          // The callback arrives by value and is moved on, which saves a copy. The
                          // item reaches the script through this callback and not as a return
                          // value.
                          VeskUIAgent::LoadUITexture(path, std::move(callBack));
                      })
        .StaticMethod("LoadUITemplate",
                      [](const std::string& path, ItemCallBack callBack) {
                          // Follows the same route as LoadUITexture, but through the template
                          // loader.
                          VeskUIAgent::LoadUITemplate(path, std::move(callBack));
                      })
        .StaticMethod("LoadShader",
                      [](const std::string& shaderName) { return VeskUIAgent::LoadShader(shaderName).get(); })
        .StaticMethod("Info", &VeskUIAgent::Info)
        .StaticMethod("PlaySound", &VeskUIAgent::PlaySound)
        .StaticMethod("CheckOpen", &VeskUIAgent::CheckOpen)
        .StaticMethod("ReleaseAtlas", &VeskUIAgent::ReleaseAtlas)
        .StaticMethod("Dispose", &VeskUIAgent::Dispose)
        .StaticMethod("EditorSetDirty", &VeskUIAgent::EditorSetDirty);
}

// Exposes the root as a component type. The design constants and the two references are fields,
// while the sizes, scale and rates are properties that call their getter on each read, so a script
// sees the current value after a resize.
void RegisterRoot(reflect::Registry& registry) {
    registry.Class<UIRoot, engine::Component>("UIRoot")
        .StaticField("STANDARD_WIDTH", &UIRoot::STANDARD_WIDTH)
        .StaticField("STANDARD_HEIGHT", &UIRoot::STANDARD_HEIGHT)
        .StaticField("STANDARD_RATE", &UIRoot::STANDARD_RATE)
        .StaticField("root", &UIRoot::root)
        .StaticField("rootTransform", &UIRoot::rootTransform)
        .StaticProperty("Width", &UIRoot::Width)
        .StaticProperty("Height", &UIRoot::Height)
        .StaticProperty("Scale", &UIRoot::Scale)
        .StaticProperty("CurrentRate", &UIRoot::CurrentRate)
        .StaticProperty("StandardScale", &UIRoot::StandardScale);
}

// These components describe themselves through their own Register functions, so a new script
// member on one of them belongs in its class and not here. The using directive lets the names be
// written without their namespace.
void RegisterComponents(reflect::Registry& registry) {
    using namespace Assets::Plugins::VeskUI::Base;
    CAutoLayerOut::Register(registry);
    CAutoScreen::Register(registry);
    AudioRoot::Register(registry);
}

// Registers three classes of static helpers, each marked abstract because scripts call them
// without an instance.
void RegisterUtil(reflect::Registry& registry) {
    registry.Class<VeskUIUtil>("VeskUIUtil")
        .Abstract()
        .StaticMethod("CreateSceneObject",
                      [](GameObject* parentObj, const std::string& name) {
                          // The lambda fixes the script signature to a parent and a name. The
                          // other lambdas around plain calls in this function likewise spell out
                          // the parameters a script passes.
                          return VeskUIUtil::CreateSceneObject(parentObj, name);
                      })
        .StaticMethod("AutoSize", &VeskUIUtil::AutoSize)
        .StaticMethod("AddChild", &VeskUIUtil::AddChild)
        .StaticMethod("SwapChildIndex", &VeskUIUtil::SwapChildIndex)
        .StaticMethod("SetLayer", &VeskUIUtil::SetLayer)
        .StaticMethod("EnableEvent", &VeskUIUtil::EnableEvent)
        .StaticMethod("SetGroupAlpha", &VeskUIUtil::SetGroupAlpha)
        // Eases cross as their numbers; the callback may be left out.
        .StaticMethod("SetGroupAlphaInTime",
                      [](GameObject* go, float alpha, float time, int32_t type) {
                          // SetGroupAlphaInTime is registered twice under one name, with four and
                          // with five parameters. This shorter form passes null as the callback.
                          // The number is cast without a range check, so scripts must pass a value
                          // that engine::Ease defines.
                          VeskUIUtil::SetGroupAlphaInTime(go, alpha, time, static_cast<engine::Ease>(type), nullptr);
                      })
        .StaticMethod("SetGroupAlphaInTime",
                      [](GameObject* go, float alpha, float time, int32_t type, std::function<void()> callBack) {
                          // The longer form moves the script's callback on to the native call and
                          // treats the ease number the same way.
                          VeskUIUtil::SetGroupAlphaInTime(go, alpha, time, static_cast<engine::Ease>(type),
                                                          std::move(callBack));
                      })
        .StaticMethod("GetGroupAlpha", [](GameObject* go) { return VeskUIUtil::GetGroupAlpha(go); })
        .StaticMethod("SetGray", &VeskUIUtil::SetGray)
        .StaticMethod("AddButtonEffect", &VeskUIUtil::AddButtonEffect)
        .StaticMethod("AddCanvas", &VeskUIUtil::AddCanvas)
        .StaticMethod("GetCPanel", [](GameObject* go) { return VeskUIUtil::GetCPanel(go); })
        .StaticMethod("GetCPanelOrder", [](GameObject* go) { return VeskUIUtil::GetCPanelOrder(go); })
        .StaticMethod("SetSelectedSceneObject", &VeskUIUtil::SetSelectedSceneObject)
        .StaticMethod("SetWidth", &VeskUIUtil::SetWidth)
        .StaticMethod("SetHeight", &VeskUIUtil::SetHeight)
        .StaticMethod("TweenWidth", &VeskUIUtil::TweenWidth)
        .StaticMethod("TweenHeight", &VeskUIUtil::TweenHeight)
        .StaticMethod("TweenFade", &VeskUIUtil::TweenFade)
        .StaticMethod("ApplayClickEvent", &VeskUIUtil::ApplayClickEvent)
        .StaticMethod("IsMultiTouch", &VeskUIUtil::IsMultiTouch);
    // The two anchor helpers take the same arguments and differ in the space of the result: one
    // local, the other world.
    registry.Class<MathUtil>("MathUtil")
        .Abstract()
        .StaticMethod("GetLocalByAnchor",
                      [](RectTransform* trans, const engine::Vector2& anchor) {
                          return MathUtil::GetLocalByAnchor(trans, anchor);
                      })
        .StaticMethod("GetWorldByAnchor",
                      [](RectTransform* trans, const engine::Vector2& anchor) {
                          return MathUtil::GetWorldByAnchor(trans, anchor);
                      })
        .StaticMethod("GetTime", &MathUtil::GetTime);
    // The text helpers need no conversion, so their native functions are registered directly.
    registry.Class<StringUtil>("StringUtil")
        .Abstract()
        .StaticMethod("GetStrLength", &StringUtil::GetStrLength)
        .StaticMethod("ChangeToLimitStr", &StringUtil::ChangeToLimitStr)
        .StaticMethod("BR", &StringUtil::BR);
}

}  // namespace

// Each group adds its types to the one registry passed in, which must outlive the call. A new
// group of script types has to be called from here as well, or this entry point leaves it unknown
// to scripts.
void RegisterUiScriptTypes(reflect::Registry& registry) {
    RegisterAgent(registry);
    RegisterRoot(registry);
    RegisterComponents(registry);
    RegisterSpriteScriptTypes(registry);
    RegisterUtil(registry);
    RegisterEventScriptTypes(registry);
    RegisterContainerScriptTypes(registry);
    RegisterRenderScriptTypes(registry);
    RegisterFormScriptTypes(registry);
    RegisterTabScriptTypes(registry);
    RegisterFontScriptTypes(registry);
    RegisterListScriptTypes(registry);
    RegisterGridCarouselScriptTypes(registry);
    RegisterLoopListScriptTypes(registry);
    RegisterMeshEffectScriptTypes(registry);
}

}  // namespace Qy
