#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/lua/LuaRef.h"

namespace engine::lua {
class LuaLooper;
class LuaRuntime;
}  // namespace engine::lua

namespace Script::LuaBind::Join {

class LuaEngineFileUtils;

// Owns one Lua runtime: adding the component builds it (script reader, state, libraries, bound
// types and globals, looper); StartMain runs the scripts. Destroy tears it down, "OnApplicationQuit"
// first; it also runs when the engine destroys the component and when the application quits.
class LuaClientMod : public engine::Component {
public:
    // The live client.
    static LuaClientMod* Instance;
    // The binding's settings: preloads for the socket modules, the IDE debugger hook.
    static bool openLuaSocket;
    static bool beZbStart;

    LuaClientMod();
    ~LuaClientMod() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    virtual std::unique_ptr<LuaEngineFileUtils> InitLoader();
    virtual void LoadLuaFiles();
    virtual void OpenLibs();
    virtual void CallMain();
    // Runs "Main" and "Main.main"; with the developer script source, once its package is there.
    virtual void StartMain();
    virtual void Bind();
    virtual void OnLoadFinished();
    virtual void Destroy();

    engine::lua::LuaFunctionRef GetFunction(std::string_view funName) const;
    engine::lua::LuaTableRef GetTable(std::string_view tableFullName) const;
    engine::lua::LuaTableRef NewTable();
    static engine::lua::LuaRuntime* GetMainState();
    engine::lua::LuaLooper* GetLooper() const;
    // The runtime itself stands for the binding's object translator; null once torn down.
    engine::lua::LuaRuntime* luaTranslator() const { return luaState.get(); }
    void AttachProfiler();
    void DetachProfiler();
    std::string GetLuaTraceback() const { return ""; }

protected:
    std::unique_ptr<engine::lua::LuaRuntime> luaState;
    engine::Ref<engine::lua::LuaLooper> loop;
    engine::lua::LuaFunctionRef levelLoaded;
    engine::lua::LuaTableRef profiler;

private:
    void RunMain();
    engine::Routine WaitForSourceThenMain();

    std::unique_ptr<LuaEngineFileUtils> _loader;
    int32_t _sceneListener = -1;
};

}  // namespace Script::LuaBind::Join
