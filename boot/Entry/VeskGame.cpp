/*
 * Brings the game up from Start and takes it down in OnDestroy. Start takes the SDK facade, adds
 * debug tools and UI hooks, begins the resource preload and hooks the SDK's results. When the
 * preload ends, two chained routines start the Lua engine and, a frame later, Lua main. SDK
 * results become script events; init results that come before the engine is ready wait in
 * _keptInitResults until main has run. Callbacks and routines that use this component hold an
 * engine::Ref and test it first, because the component may be gone by then.
 */
#include "boot/Entry/VeskGame.h"

#include <cmath>
#include <string>

#include "boot/First/FirstLoading.h"
#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/Util/SystemConfig.h"
#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "effects/Effect/ShaderMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/RoutineUtil.h"
#include "net/Net/VeskKcp.h"
#include "net/Net/VeskTcp.h"
#include "platform_sdk/Sdk/SdkInterface.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/Preload/PreloadResMgr.h"
#include "ui/Base/VeskUIAgent.h"

namespace Assets::Scripts {

namespace {

using Plugins::Scripts::Comlib::GLog;
using ::Plugins::Scripts::Util::RoutineUtil;
using Qy::SystemConfig;
using ::Script::LuaBind::Join::LuaEngine;
using Status = VeskGame::Status;

constexpr const char* kPreloadText = "正在预加载资源";

Qy::FirstLoading& Screen() { return Qy::FirstLoading::Instance(); }

void Dispatch(const std::string& event) { LuaEngine::Instance().DoDispatcher(event); }
// A null message becomes an empty string, since building a std::string from a null pointer is
// undefined. Unlike the overload above, this one passes the dispatcher a second argument even when
// there is no text.
void Dispatch(const std::string& event, const char* message) {
    LuaEngine::Instance().DoDispatcher(event, message ? std::string(message) : std::string());
}

}  // namespace

std::shared_ptr<Jx::SDK::Interface::JxSDK> VeskGame::platformSDK;

// For reports from 0 to total the result runs from 0.3 to 0.8, just below the 0.85 that InitLua
// sets next. With 1 of 3, 33.33 rounds to 33, so the rate is 0.3 + 0.5 x 0.33 = 0.465. The total
// must not be 0; StartPreload checks that before calling.
float VeskGame::PreloadBarRate(int32_t current, int32_t total) {
    // Two decimals, halves to even.
    const double share = std::nearbyint(static_cast<double>(current) / total * 100.0) / 100.0;
    return static_cast<float>(0.3 + 0.5 * share);
}

void VeskGame::Start() {
    // The facade is static, so one that is already set is kept. InitSdk dereferences it, so this
    // has to come first.
    if (!platformSDK) platformSDK = Jx::SDK::Interface::JxSDK::Instance();
    InitDebug();
    InitUIAgent();
    StartPreload();
    InitSdk();
}

void VeskGame::InitDebug() {
    engine::GameObject* go = GetGameObject();
    if (SystemConfig::IsDebug) {
        go->AddComponent<::Plugins::Scripts::GUIDebugger>();
        go->AddComponent<::MemoryReporter>();
    }
    if (SystemConfig::IsDebug || engine::Application::IsEditor()) {
        go->AddComponent<::Script::Com::Debugger::DevKeyBoard>();
    }
}

void VeskGame::InitUIAgent() {
    // The setting counts only while IsDebug is on; with any value but "true" the normal texture
    // loader is used.
    const bool looseTextures = SystemConfig::IsDebug && SystemConfig::GetAllCfg("isLoadOutTexture") == "true";
    VeskUIAgent::InitLoadProxy(looseTextures ? &Qy::Loader::AssetLoader::LoadUITexturePcDebug
                                             : &Qy::Loader::AssetLoader::VeskUILoaderUITexture,
                               &Qy::Loader::AssetLoader::VeskUILoaderTemplate);
    VeskUIAgent::SetLoadShaderFun(
        [](const std::string& shaderName) { return Assets::Script::Com::Shaders::ShaderMgr::Find(shaderName); });
    VeskUIAgent::SetLogInfo([](const std::string& message, bool writeStack) { GLog::Info(message, writeStack); });
    VeskUIAgent::SetPlaySoundFun([](const std::string& key) { Dispatch("PLAY_VESK_UI_AUDIO", key.c_str()); });
}

void VeskGame::StartPreload() {
    // SetProgressTxt switches the automatic percentage off and ShowMainInfo with true switches it
    // on again, so this text stands in the percentage's place until the bar's next value change.
    Screen().SetProgressTxt(kPreloadText);
    Screen().ShowMainInfo(kPreloadText, 0, 1, true);
    // The preload may finish after this component is destroyed; the Ref then tests false and Lua
    // is not started.
    engine::Ref<VeskGame> self(this);
    Qy::PreloadResMgr::Instance().StartPreload(
        [self] {
            if (self) self->OnPreloadComplete();
        },
        [](int32_t current, int32_t total) {
            // A report with total 0 is dropped, as the rate would divide by it. Each accepted
            // report replaces the running tween with a new one-second tween to the new rate.
            if (total > 0) Screen().ShowMainInfo(kPreloadText, PreloadBarRate(current, total), 1, true);
        });
}

void VeskGame::InitSdk() {
    engine::Console::Log(" veskgame InitSdk");
    engine::Ref<VeskGame> self(this);
    platformSDK->SetCompletionDelegate([self](Status status, const char* message) {
        if (self) self->OnSdkCompletion(status, message);
    });
}

namespace {

// The statuses that become one script event: the console text first, then the event, with the
// SDK's message when `withMessage`.
struct SdkEvent {
    Status status;
    // Null when the switch in OnSdkCompletion has already written the console line, as it does for
    // a failed payment with its order id.
    const char* consoleText;
    const char* event;
    bool withMessage;
};

constexpr SdkEvent kSdkEvents[] = {
    {Status::JX_SDK_LOGINSTATUS_LOGIN_SUCCESS, " SDK登录成功", "SDK_LOGIN_SUCCESS", true},
    {Status::JX_SDK_LOGINSTATUS_LOGIN_FAIL, " SDK登录失败", "SDK_LOGIN_FAIL", false},
    {Status::JX_SDK_LOGINSTATUS_LOGOUT_SUCCESS, " SDK退出成功", "SDK_LOGOUT_SUCCESS", false},
    {Status::JX_SDK_LOGINSTATUS_LOGOUT_FAIL, " SDK退出失败", "SDK_LOGOUT_FAIL", false},
    {Status::JX_SDK_PAYSTATUS_PAY_SUCCESS, " SDK支付成功", "SDK_PAY_SUCCESS", true},
    {Status::JX_SDK_PAYSTATUS_PAY_FAIL, nullptr, "SDK_PAY_FAIL", true},
    {Status::JX_SDK_SHARESTATUS_SHARE_SUCCESS, " SDK分享成功", "SDK_SHARE_SUCCESS", false},
    {Status::JX_SDK_SHARESTATUS_SHARE_FAIL, " SDK分享失败", "SDK_SHARE_FAIL", false},
    {Status::JX_SDK_AD_SHOW, "广告播放中", "SDK_AD_SHOWING", false},
    {Status::JX_SDK_AD_CLOSE, "广告关闭", "SDK_AD_CLOSE", false},
    {Status::JX_SDK_AD_REWARD, "广告播放完成", "SDK_AD_COMPLETE", false},
};

// Shared by results handled at once and results kept for later, so both reach the scripts as the
// same events.
void DispatchInitResult(Status status) {
    if (status == Status::JX_SDK_INITSTATUS_INIT_SUCCESS) {
        engine::Console::Log("send SDK_INIT_SUCCESS");
        Dispatch("SDK_INIT_SUCCESS");
    } else {
        Dispatch("SDK_INIT_FAIL");
    }
}

}  // namespace

// The switch takes the statuses that need more than a plain event; the others go on to the
// kSdkEvents table. A status found in neither is ignored.
void VeskGame::OnSdkCompletion(Status status, const char* message) {
    switch (status) {
        case Status::JX_SDK_INITSTATUS_INIT_SUCCESS:
        case Status::JX_SDK_INITSTATUS_INIT_FAIL:
            engine::Console::Log(status == Status::JX_SDK_INITSTATUS_INIT_SUCCESS ? " SDK初始化成功" : " SDK初始化失败");
            if (LuaEngine::Instance().IsInit()) {
                DispatchInitResult(status);
            } else {
                // Results are kept in order of arrival and sent by DispatchKeptInitResults. The
                // message is not kept, because the init events carry none.
                _keptInitResults.push_back(status);
            }
            return;
        case Status::JX_SDK_EXIT_FINISH:
            engine::Console::Log("退出完成");
            return;
        case Status::JX_SDK_SHOW_EXIT:
            engine::Console::Log("主动退出");
            platformSDK->Release();
            engine::Application::Quit();
            return;
        case Status::JX_SDK_PAYSTATUS_PAY_FAIL:
            engine::Console::Log(" SDK支付失败" + std::to_string(Jx::SDK::Interface::JxSDK::currentOrderId));
            // Breaks rather than returns, so the table below still sends SDK_PAY_FAIL with the
            // message.
            break;
        default:
            break;
    }
    for (const SdkEvent& e : kSdkEvents) {
        if (e.status != status) continue;
        if (e.consoleText) engine::Console::Log(e.consoleText);
        if (e.withMessage) {
            Dispatch(e.event, message);
        } else {
            Dispatch(e.event);
        }
        // Login is asked for again after the logout event has gone out, so the scripts hear of the
        // logout before any result of the new login.
        if (status == Status::JX_SDK_LOGINSTATUS_LOGOUT_SUCCESS) platformSDK->Login();
        return;
    }
    // 6, 7 and 14 are not the game entry's.
}

void VeskGame::DispatchKeptInitResults() {
    std::vector<Status> kept;
    // The swap empties the member before dispatching, so a result added by a script handler cannot
    // invalidate the loop over the local list.
    kept.swap(_keptInitResults);
    for (Status status : kept) DispatchInitResult(status);
}

void VeskGame::OnPreloadComplete() {
    GLog::Info("资源加载完毕");
    RoutineUtil::DoRoutine(InitLua(engine::Ref<VeskGame>(this)));
}

// Static with the Ref passed by value, so the coroutine keeps its own handle across the wait
// instead of a raw this pointer.
engine::Routine VeskGame::InitLua(engine::Ref<VeskGame> self) {
    Screen().ShowMainInfo("初始化引擎", 0.85f, 1, true);
    // Lets a frame pass after the message is set, so that it can be drawn before the engine starts
    // up.
    co_await engine::NextFrame{};
    if (!self) co_return;
    GLog::Info("开始初始化Lua虚拟机");
    GLog::Info("InitLuaEngine");
    LuaEngine::Instance().InitEngine(self->GetTransform());
    RoutineUtil::DoRoutine(CallLuaMainNextFrame(self));
}

engine::Routine VeskGame::CallLuaMainNextFrame(engine::Ref<VeskGame> self) {
    co_await engine::NextFrame{};
    if (!self) co_return;
    LuaEngine::Instance().CallLuaMain();
    // Comes after Lua main, so handlers that main registers are in place when the kept results go
    // out.
    self->DispatchKeptInitResults();
}

void VeskGame::OnDestroy() {
    GLog::Info("VeskGame:OnDestroy");
    Qy::Loader::MassLoader::Dispose();
    Qy::LoopManager::Dispose();
    Qy::SdkInterface::DestroyInstance();
    // The client is destroyed through the engine instance, so this has to precede DestroyInstance.
    LuaEngine::Instance().DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
    Qy::VeskTcp::Close();
    Qy::VeskKcp::Close();
    // At quit the log closes last, after everything above has logged.
    if (_quitting) {
        GLog::EndLog();
        GLog::ReleaseLog();
    }
}

void VeskGame::OnApplicationQuit() {
    GLog::Info("VeskGame:OnApplicationQuit");
    LuaEngine::Instance().DoCloseConnect();
    Qy::Loader::GlobalRes::PauseDown();
    // OnDestroy reads this flag to decide whether to close the log; without a quit the log stays
    // open for whatever runs on.
    _quitting = true;
}

}  // namespace Assets::Scripts
