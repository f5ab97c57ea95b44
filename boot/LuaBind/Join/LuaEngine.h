#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaRef.h"
#include "engine/reflect/Value.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Single.h"

namespace engine::lua {
class LuaRuntime;
}

namespace Script::LuaBind::Join {

class LuaClientMod;

// The only road from native code into the scripts: creates and destroys the Lua client, runs the
// scripts' main function, caches four script functions once the scripts have loaded, and
// dispatches events through "Dispatcher.dispatch". Main thread only, except DoSendLogStr and
// DoNetRecieveHb, which post to it.
class LuaEngine : public Qy::Single<LuaEngine> {
    friend class Qy::Single<LuaEngine>;

public:
    using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;

    void InitEngine(engine::Transform* rootLayer);
    void CreateClient();
    void CallLuaMain();
    bool IsInit() const;
    void LuaRequireComplete();

    engine::lua::LuaFunctionRef GetFunction(std::string_view funName) const;
    engine::lua::LuaTableRef GetTable(std::string_view tableFullName) const;
    engine::lua::LuaRuntime* luaTranslator() const;

    void DoDispatcher(const std::string& commonStr);
    void DoDispatcher(const std::string& commonStr, const std::string& str);
    void DoDispatcher(const std::string& commonStr, const std::string& str, const std::string& str2);
    // Each value (an engine object or a record) becomes a new table of its script-visible instance
    // members, name to value; a null or any other value an empty table. The dispatcher gets the
    // event and the list of tables.
    void DoDispatcher(const std::string& commonStr, std::span<const engine::reflect::Value> args);

    // Any thread: the line reaches "DebugMgr.recieveLogStr" in the next tick. A line logged while
    // that receiver runs is not posted again, so a receiver that logs cannot feed itself.
    void DoSendLogStr(const std::string& logMsg, LogLevel logType);
    // The log's game-console sink: any thread, no instance needed.
    static void PostLogStr(const std::string& logMsg, LogLevel logType);
    void DoNetRecieveHb(uint32_t serverTime);
    void DoCloseConnect();

    void Reload();
    // Drops the cached functions and the SDK's script callbacks, then tears the client down now or
    // one frame later. A teardown already waiting for its frame takes the new callback instead of
    // waiting for a second one, so a second reload does not tear down the client the first builds.
    void DestroyClient(bool immediately, std::function<void()> callback);

    void OnDestroy();
    ~LuaEngine();

    bool isReloadLua = false;

private:
    LuaEngine();

    void ClearCachedFunctions();
    void DestroyClientNow(const std::function<void()>& callback);
    void FirePendingDestroy();
    static engine::Routine DestroyNextFrame();

    engine::Ref<engine::Transform> _rootLayer;
    engine::Ref<engine::GameObject> _clientObj;
    engine::Ref<LuaClientMod> _currClient;
    engine::lua::LuaFunctionRef _luaReceiveHb;
    engine::lua::LuaFunctionRef _luaCloseConnect;
    engine::lua::LuaFunctionRef _luaSendLogStr;
    engine::lua::LuaFunctionRef _luaDispatcher;

    bool _destroyPending = false;
    std::function<void()> _pendingCallback;
};

}  // namespace Script::LuaBind::Join
