/*
 * Builds a Lua runtime when the component awakes, runs the scripts on StartMain and takes it all
 * apart in Destroy. Awake sets up the reader, the registry types, the runtime, its libraries and
 * bindings, then the looper and a scene listener, in that order, because each step uses what came
 * before. StartMain may wait for a remote script source before RunMain loads "Main" and calls its
 * main function. A null luaState marks the client as torn down, and the entry points that need the
 * runtime test it first.
 */
#include "boot/LuaBind/Join/LuaClientMod.h"

#include <string>
#include <utility>

#include "boot/LuaBind/Join/LuaBindLogger.h"
#include "boot/LuaBind/Join/LuaEngineFileUtils.h"
#include "boot/LuaBind/Join/LuaRegister.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaLooper.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "foundation/Comlib/GLog.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;

LuaClientMod* LuaClientMod::Instance = nullptr;
bool LuaClientMod::openLuaSocket = false;
bool LuaClientMod::beZbStart = false;

namespace {

// The binding asks for modules by their dotted name; the reader knows them as paths.
std::string ScriptPath(std::string_view moduleName) {
    // "Modules.Bag.BagView" becomes "Modules/Bag/BagView", the form the reader splits into a
    // bundle and a script name.
    std::string path(moduleName);
    for (char& c : path) {
        if (c == '.') c = '/';
    }
    return path;
}

// The index of the scene among the loaded ones: the engine has no build list.
int32_t SceneIndex(const engine::Scene& scene) {
    const std::vector<engine::Scene> scenes = engine::SceneManager::GetLoadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i] == scene) return static_cast<int32_t>(i);
    }
    // Scripts get -1 for a scene that is not in the loaded list; the second loaded scene gives 1.
    return -1;
}

}  // namespace

LuaClientMod::LuaClientMod() = default;

LuaClientMod::~LuaClientMod() = default;

engine::lua::LuaLooper* LuaClientMod::GetLooper() const { return loop.Get(); }

void LuaClientMod::Awake() {
    Instance = this;
    _loader = InitLoader();
    // The runtime binds the registry's types as it is made, so every library's types go in first.
    LuaRegister::RegisterTypes(engine::reflect::Registry::Global());
    engine::lua::LuaRuntimeOptions options;
    options.registry = &engine::reflect::Registry::Global();
    options.hooks.print = [](std::string_view text) { GLog::LuaPrint(text); };
    options.hooks.error = [](std::string_view message) { LuaBindLogger::Log(message, {}, engine::LogType::Error); };
    // The hook keeps a bare pointer, so the reader must outlive the runtime. Destroy therefore
    // disposes the runtime first and the reader after it.
    LuaEngineFileUtils* loader = _loader.get();
    options.hooks.readSource = [loader](std::string_view name) { return loader->ReadFile(ScriptPath(name)); };
    luaState = std::make_unique<engine::lua::LuaRuntime>(std::move(options));
    OpenLibs();
    engine::Console::Log("Bind");
    Bind();
    engine::Console::Log("LoadLuaFiles");
    LoadLuaFiles();
    _sceneListener =
        engine::SceneManager::AddSceneLoadedListener([this](const engine::Scene& scene, engine::LoadSceneMode) {
            // The listener is registered before any script has run, so scene loads are ignored
            // until RunMain has fetched the function.
            if (levelLoaded) levelLoaded.Call(SceneIndex(scene));
        });
}

std::unique_ptr<LuaEngineFileUtils> LuaClientMod::InitLoader() { return std::make_unique<LuaEngineFileUtils>(); }

void LuaClientMod::OpenLibs() {
    // pb, struct, lpeg, cmsgpack, cjson, cjson.safe and lz4 are opened with every runtime, in
    // package.loaded already. The socket modules are not part of this client: their names only
    // resolve, so scripts that require them still load.
    if (openLuaSocket) {
        // The preload functions return nothing, so require yields true for these names rather than
        // a module table.
        luaState->DoString(
            "package.preload['socket.core'] = function() end\n"
            "package.preload['mime.core'] = function() end",
            "=OpenLibs");
    }
    if (beZbStart) GLog::Warning("LuaClientMod: this runtime has no IDE debugger hook");
}

void LuaClientMod::Bind() {
    luaState->SetRoutineHost(this);
    LuaRegister::RegisterInstance(*luaState);
}

void LuaClientMod::LoadLuaFiles() { OnLoadFinished(); }

void LuaClientMod::OnLoadFinished() {
    engine::lua::LuaLooper* looper = GetGameObject()->AddComponent<engine::lua::LuaLooper>();
    looper->SetRuntime(*luaState);
    loop = looper;
}

void LuaClientMod::StartMain() {
    // Scripts read from disk or bundles run within this call. With the remote source the call may
    // return first, and main then runs in a later frame.
    if (!luaState) return;
    if (_loader->IsReadRemote()) {
        _loader->PrepareSource();
        if (_loader->IsWaitingForSource()) {
            StartCoroutine("WaitForSourceThenMain", WaitForSourceThenMain());
            return;
        }
    }
    RunMain();
}

// Destroy during the wait drops the reader's socket, which ends the loop; RunMain then finds no
// luaState and returns without running a script.
engine::Routine LuaClientMod::WaitForSourceThenMain() {
    while (_loader && _loader->IsWaitingForSource()) co_await engine::NextFrame{};
    RunMain();
}

void LuaClientMod::RunMain() {
    if (!luaState) return;
    luaState->DoFile("Main");
    // Looked up after DoFile because running "Main" is what defines the function.
    levelLoaded = luaState->GetFunction("Main.onLevelWasLoaded");
    CallMain();
}

void LuaClientMod::CallMain() {
    if (!luaState) return;
    engine::lua::LuaFunctionRef main = luaState->GetFunction("Main.main");
    GLog::Info("开始lua的main");
    main.Call();
    main.Release();
}

void LuaClientMod::Destroy() {
    engine::Console::Log("LuaClientMod.Destroy=================================");
    // Destroy is reached from the owner, from OnDestroy and from OnApplicationQuit. Whichever
    // comes first does the work and later calls stop here, so the scripts hear "OnApplicationQuit"
    // once.
    if (!luaState) return;
    engine::SceneManager::RemoveSceneLoadedListener(_sceneListener);
    _sceneListener = -1;
    // Runs while luaState is still set, so scripts and native code called from here can still
    // reach the runtime.
    luaState->CallGlobal("OnApplicationQuit");
    DetachProfiler();
    // From here GetFunction, GetTable and GetMainState answer empty or null, so nothing called
    // during the teardown can get hold of the dying runtime. The references and the looper go
    // before Dispose because they point into it.
    std::unique_ptr<engine::lua::LuaRuntime> state = std::move(luaState);
    levelLoaded.Release();
    if (engine::lua::LuaLooper* looper = loop.Get()) engine::Object::Destroy(looper);
    loop = nullptr;
    state->Dispose();
    state.reset();
    // The reader goes with its runtime.
    if (_loader) _loader->Dispose();
    // Another client may have taken Instance in its own Awake; that one stays in place.
    if (Instance == this) Instance = nullptr;
}

void LuaClientMod::OnDestroy() { Destroy(); }

void LuaClientMod::OnApplicationQuit() { Destroy(); }

engine::lua::LuaFunctionRef LuaClientMod::GetFunction(std::string_view funName) const {
    return luaState ? luaState->GetFunction(funName) : engine::lua::LuaFunctionRef();
}

engine::lua::LuaTableRef LuaClientMod::GetTable(std::string_view tableFullName) const {
    return luaState ? luaState->GetTable(tableFullName) : engine::lua::LuaTableRef();
}

engine::lua::LuaTableRef LuaClientMod::NewTable() {
    return luaState ? luaState->NewTable() : engine::lua::LuaTableRef();
}

engine::lua::LuaRuntime* LuaClientMod::GetMainState() { return Instance ? Instance->luaState.get() : nullptr; }

void LuaClientMod::AttachProfiler() {
    // A profiler that is already attached is kept, so "start" is not called twice.
    if (!luaState || profiler) return;
    lua_State* L = luaState->State();
    const int top = lua_gettop(L);
    lua_getglobal(L, "require");
    lua_pushliteral(L, "profiler");
    // The protected call turns a missing or failing profiler module into a logged error, with the
    // message on top of the stack. Both ways out restore the stack to top.
    if (lua_pcall(L, 1, 1, 0) != 0) {
        GLog::Error("AttachProfiler: " + engine::lua::detail::ErrorText(L, -1), false);
        lua_settop(L, top);
        return;
    }
    profiler = engine::lua::LuaTableRef::Take(*luaState->Core(), L);
    lua_settop(L, top);
    if (profiler) profiler.GetFunction("start").Call();
}

void LuaClientMod::DetachProfiler() {
    if (!profiler) return;
    profiler.GetFunction("stop").Call();
    profiler.Release();
}

}  // namespace Script::LuaBind::Join
