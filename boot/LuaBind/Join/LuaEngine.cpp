/*
 * Carries calls between native code and the scripts through one LuaClientMod, which it creates,
 * reloads and tears down. InitEngine builds the client, CallLuaMain starts the scripts, and
 * LuaRequireComplete caches the script functions once they are defined. Work posted to the main
 * thread and the delayed teardown find the engine through s_live when they run, so they do nothing
 * after it is gone. The cached functions belong to the current runtime and are released before
 * each teardown.
 */
#include "boot/LuaBind/Join/LuaEngine.h"

#include <thread>
#include <utility>
#include <vector>

#include "boot/LuaBind/Join/LuaClientMod.h"
#include "boot/LuaBind/Join/LuaHostHooks.h"
#include "engine/core/Console.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/TypeInfo.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/RoutineUtil.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;
using engine::reflect::Value;

namespace {

// The instance posted actions and the delayed teardown may reach: set while it lives (main thread).
LuaEngine* s_live = nullptr;
// Set on the main thread while "DebugMgr.recieveLogStr" runs.
thread_local bool t_inLogReceiver = false;

// Every script-visible instance member of the value's object or record, into the table.
void FillMembers(const engine::lua::LuaTableRef& table, const Value& value) {
    auto put = [&table](const engine::reflect::MemberInfo& member, const auto& read) {
        if (!member.scriptVisible || member.isStatic) return;
        // A member whose read throws is logged and left out; the others still reach the table.
        try {
            table.Set(member.name, read());
        } catch (const std::exception& e) {
            GLog::Warning("DoDispatcher: cannot read " + member.name + ": " + e.what());
        }
    };
    if (const auto* handle = value.TryGet<engine::Ref<engine::Object>>()) {
        engine::Object* object = handle->Get();
        const engine::reflect::TypeInfo* type = object ? object->GetTypeInfo() : nullptr;
        // A null or destroyed object leaves the table empty.
        if (!type) return;
        const void* instance = type->Cast(object);
        type->ForEachMember([&](const engine::reflect::MemberInfo& member) {
            put(member, [&] { return type->Get(instance, member); });
        });
    } else if (const auto* record = value.TryGet<std::shared_ptr<const engine::reflect::RecordValue>>()) {
        if (!*record || !(*record)->type) return;
        const std::vector<Value>& values = (*record)->values;
        size_t index = 0;
        (*record)->type->ForEachMember([&](const engine::reflect::MemberInfo& member) {
            // The index advances for every member, including those put skips, because values are
            // matched to members by position. If the first member is static and the second is not,
            // the second still reads values[1].
            const size_t at = index++;
            if (at < values.size()) put(member, [&] { return values[at]; });
        });
    }
}

}  // namespace

LuaEngine::LuaEngine() { s_live = this; }

LuaEngine::~LuaEngine() {
    // Cleared only if it still points here, so another instance's registration survives.
    if (s_live == this) s_live = nullptr;
}

void LuaEngine::OnDestroy() {
    // The sink would post lines for an engine that is gone.
    GLog::SetAttackDebugConsoleLog(nullptr);
    ClearCachedFunctions();
    if (s_live == this) s_live = nullptr;
}

void LuaEngine::InitEngine(engine::Transform* rootLayer) {
    GLog::Info("初始化LuaEngine");
    // Lines logged before LuaRequireComplete are posted but then dropped, since no receiver is
    // cached yet.
    GLog::SetAttackDebugConsoleLog(&LuaEngine::PostLogStr);
    _rootLayer = rootLayer;
    CreateClient();
}

void LuaEngine::CreateClient() {
    // The game object outlives a reload: DestroyClientNow clears only the component, and the new
    // client is added to the same object.
    if (!_clientObj) {
        engine::GameObject* client = engine::GameObject::Create("LuaEngineClient");
        if (engine::Transform* parent = _rootLayer.Get()) client->GetTransform()->SetParent(parent);
        _clientObj = client;
    }
    if (!_currClient) _currClient = _clientObj->AddComponent<LuaClientMod>();
    // A first creation leaves the scripts unstarted until CallLuaMain is called; after Reload the
    // flag makes this method start them itself.
    if (isReloadLua) {
        CallLuaMain();
        isReloadLua = false;
    }
}

void LuaEngine::CallLuaMain() {
    if (LuaClientMod* client = _currClient.Get()) client->StartMain();
}

bool LuaEngine::IsInit() const { return static_cast<bool>(_currClient); }

// Call this after the scripts have defined these functions, and again after a reload, because
// DestroyClient released the old ones. Without it, heartbeats, log lines and close requests are
// dropped, while DoDispatcher still looks its function up by name.
void LuaEngine::LuaRequireComplete() {
    _luaReceiveHb = GetFunction("NetConnection.receiveHB");
    _luaCloseConnect = GetFunction("NetConnection.close");
    _luaDispatcher = GetFunction("Dispatcher.dispatch");
    _luaSendLogStr = GetFunction("DebugMgr.recieveLogStr");
}

engine::lua::LuaFunctionRef LuaEngine::GetFunction(std::string_view funName) const {
    const LuaClientMod* client = _currClient.Get();
    return client ? client->GetFunction(funName) : engine::lua::LuaFunctionRef();
}

engine::lua::LuaTableRef LuaEngine::GetTable(std::string_view tableFullName) const {
    const LuaClientMod* client = _currClient.Get();
    return client ? client->GetTable(tableFullName) : engine::lua::LuaTableRef();
}

engine::lua::LuaRuntime* LuaEngine::luaTranslator() const {
    const LuaClientMod* client = _currClient.Get();
    return client ? client->luaTranslator() : nullptr;
}

void LuaEngine::DoDispatcher(const std::string& commonStr) {
    const engine::lua::LuaFunctionRef dispatcher = _luaDispatcher ? _luaDispatcher : GetFunction("Dispatcher.dispatch");
    // Only this overload logs a missing dispatcher; the others drop the event silently.
    if (!dispatcher) {
        engine::Console::Log("DoDispatcher " + commonStr + " with _luaDispatcher null");
        return;
    }
    dispatcher.Call(commonStr);
}

void LuaEngine::DoDispatcher(const std::string& commonStr, const std::string& str) {
    const engine::lua::LuaFunctionRef dispatcher = _luaDispatcher ? _luaDispatcher : GetFunction("Dispatcher.dispatch");
    if (dispatcher) dispatcher.Call(commonStr, str);
}

void LuaEngine::DoDispatcher(const std::string& commonStr, const std::string& str, const std::string& str2) {
    const engine::lua::LuaFunctionRef dispatcher = _luaDispatcher ? _luaDispatcher : GetFunction("Dispatcher.dispatch");
    if (dispatcher) dispatcher.Call(commonStr, str, str2);
}

void LuaEngine::DoDispatcher(const std::string& commonStr, std::span<const Value> args) {
    const engine::lua::LuaFunctionRef dispatcher = _luaDispatcher ? _luaDispatcher : GetFunction("Dispatcher.dispatch");
    engine::lua::LuaRuntime* runtime = luaTranslator();
    if (!dispatcher || !runtime) return;
    const engine::lua::LuaTableRef list = runtime->NewTable();
    lua_State* L = runtime->State();
    const int top = lua_gettop(L);
    // The list stays on the stack while it is filled. Each pushed table sits above it, so the list
    // is at -2, and lua_rawseti pops the table again. Lua counts from 1, so args[0] lands at index
    // 1.
    list.Push(L);
    for (size_t i = 0; i < args.size(); ++i) {
        const engine::lua::LuaTableRef table = runtime->NewTable();
        FillMembers(table, args[i]);
        table.Push(L);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    // Takes the list off the stack; the list reference still keeps it alive for the call.
    lua_settop(L, top);
    dispatcher.Call(commonStr, list);
}

void LuaEngine::DoSendLogStr(const std::string& logMsg, LogLevel logType) { PostLogStr(logMsg, logType); }

void LuaEngine::PostLogStr(const std::string& logMsg, LogLevel logType) {
    // The flag is per thread, so only lines logged on the main thread by the running receiver are
    // dropped. Lines from other threads are still posted.
    if (t_inLogReceiver) return;
    // The text is captured by value because the caller's string may be gone when the action runs.
    Qy::LoopManager::RunOnMainThread([logMsg, logType] {
        LuaEngine* engine = s_live;
        if (!engine || !engine->_luaSendLogStr) return;
        t_inLogReceiver = true;
        engine->_luaSendLogStr.Call(logMsg, GLog::LevelName(logType));
        t_inLogReceiver = false;
    });
}

void LuaEngine::DoNetRecieveHb(uint32_t serverTime) {
    Qy::LoopManager::RunOnMainThread([serverTime] {
        LuaEngine* engine = s_live;
        // Checked when the action runs, not when it is posted: a heartbeat that arrives during a
        // teardown finds no function and is dropped.
        if (engine && engine->_luaReceiveHb) engine->_luaReceiveHb.Call(serverTime);
    });
}

void LuaEngine::DoCloseConnect() {
    if (_luaCloseConnect) _luaCloseConnect.Call(false);
}

void LuaEngine::Reload() {
    // Set before the teardown so that CreateClient, called from the callback, runs the new
    // client's main function.
    isReloadLua = true;
    engine::Console::Log("Reload=================================");
    DestroyClient(false, [] {
        if (s_live) s_live->CreateClient();
    });
}

void LuaEngine::ClearCachedFunctions() {
    _luaReceiveHb.Release();
    _luaCloseConnect.Release();
    _luaSendLogStr.Release();
    _luaDispatcher.Release();
}

void LuaEngine::DestroyClient(bool immediately, std::function<void()> callback) {
    ClearCachedFunctions();
    if (const auto& unregister = LuaHostHooks::Slots().unregisterSdkCallbacks) unregister();
    // Cancels a teardown that is still waiting, and its callback with it. The waiting routine
    // later finds _destroyPending false and does nothing.
    if (immediately) {
        _destroyPending = false;
        _pendingCallback = nullptr;
        DestroyClientNow(callback);
        return;
    }
    _pendingCallback = std::move(callback);
    if (_destroyPending) return;
    try {
        Plugins::Scripts::Util::RoutineUtil::DoRoutine(DestroyNextFrame());
        // Set only once the routine has started. If starting it throws, the flag stays false and
        // the client is torn down at once instead.
        _destroyPending = true;
    } catch (const std::exception& e) {
        GLog::Error(std::string("LuaEngine: cannot wait a frame to tear the client down: ") + e.what(), false);
        const std::function<void()> now = std::move(_pendingCallback);
        _pendingCallback = nullptr;
        DestroyClientNow(now);
    }
}

// Static, and it reads s_live only after the wait, so an engine destroyed during that frame is not
// touched.
engine::Routine LuaEngine::DestroyNextFrame() {
    co_await engine::NextFrame{};
    if (s_live) s_live->FirePendingDestroy();
}

void LuaEngine::FirePendingDestroy() {
    // An immediate teardown since then has done the work.
    if (!_destroyPending) return;
    // The flag and the callback are cleared before the teardown, because the callback may itself
    // ask for another one and must be able to schedule it.
    _destroyPending = false;
    const std::function<void()> callback = std::move(_pendingCallback);
    _pendingCallback = nullptr;
    DestroyClientNow(callback);
}

void LuaEngine::DestroyClientNow(const std::function<void()>& callback) {
    if (LuaClientMod* client = _currClient.Get()) {
        engine::Object::Destroy(client);
        // Tears the runtime down here, before the callback runs. When OnDestroy calls the same
        // method again, it finds no runtime and returns.
        client->Destroy();
    }
    // Must be empty before the callback: CreateClient adds a new component only when there is no
    // current one.
    _currClient = nullptr;
    if (callback) callback();
}

}  // namespace Script::LuaBind::Join
