#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::reflect {
class Registry;
}

namespace engine::lua {
class LuaRuntime;
}

namespace Script::LuaBind::Join {

// What every new Lua runtime is given: the script types of every library and the three globals.
// The engine's, the foundation's and boot's own types are built in; the layers above boot append
// their registration function, and set the global whose class they own, at start-up. Main thread.
class LuaRegister {
public:
    using TypeRegistration = std::function<void(engine::reflect::Registry& registry)>;
    // Sets `globalName` in the runtime (runtime.SetGlobal(globalName, value)).
    using GlobalSource = std::function<void(engine::lua::LuaRuntime& runtime, std::string_view globalName)>;

    static constexpr const char* SDK_INTERFACE = "C_SdkInterface";
    static constexpr const char* FIRST_LOADING = "C_FirstLoading";
    static constexpr const char* ROUTER_INFO = "C_RouterInfo";

    // In the libraries' layer order.
    static void AddScriptTypes(TypeRegistration registration);
    // One of the three names above; throws std::invalid_argument for any other.
    static void SetGlobalSource(const std::string& globalName, GlobalSource source);

    // Runs every registration not yet run, into the registry a new runtime binds. A type registered
    // twice is a no-op, but each registration runs once per process.
    static void RegisterTypes(engine::reflect::Registry& registry);
    // Sets the three globals; one without a source is left nil, with a warning line.
    static void RegisterInstance(engine::lua::LuaRuntime& luaState);

    // Back to the built-in registrations and no global sources (tests, a restarted engine).
    static void Reset();

private:
    struct Entry {
        TypeRegistration registration;
        bool ran = false;
    };
    static std::vector<Entry>& Registrations();
    static std::vector<std::pair<std::string, GlobalSource>>& Globals();
};

}  // namespace Script::LuaBind::Join
