#include "boot/LuaBind/Join/LuaRegister.h"

#include <stdexcept>
#include <utility>

#include "boot/Util/BootScriptTypes.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FoundationScriptTypes.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

std::vector<std::pair<std::string, LuaRegister::GlobalSource>> EmptyGlobals() {
    return {{LuaRegister::SDK_INTERFACE, nullptr},
            {LuaRegister::FIRST_LOADING, nullptr},
            {LuaRegister::ROUTER_INFO, nullptr}};
}

}  // namespace

std::vector<LuaRegister::Entry>& LuaRegister::Registrations() {
    static std::vector<Entry> entries;
    if (entries.empty()) {
        entries.push_back({&engine::reflect::RegisterEngineCoreTypes});
        entries.push_back({&Qy::RegisterFoundationScriptTypes});
        entries.push_back({&Qy::RegisterBootScriptTypes});
    }
    return entries;
}

std::vector<std::pair<std::string, LuaRegister::GlobalSource>>& LuaRegister::Globals() {
    static std::vector<std::pair<std::string, GlobalSource>> globals = EmptyGlobals();
    return globals;
}

void LuaRegister::AddScriptTypes(TypeRegistration registration) {
    if (registration) Registrations().push_back({std::move(registration)});
}

void LuaRegister::SetGlobalSource(const std::string& globalName, GlobalSource source) {
    for (auto& [name, slot] : Globals()) {
        if (name == globalName) {
            slot = std::move(source);
            return;
        }
    }
    throw std::invalid_argument("LuaRegister: no global slot named " + globalName);
}

void LuaRegister::RegisterTypes(engine::reflect::Registry& registry) {
    // By index: a registration may append another.
    std::vector<Entry>& entries = Registrations();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].ran) continue;
        entries[i].ran = true;
        TypeRegistration registration = entries[i].registration;
        try {
            registration(registry);
        } catch (const std::exception& e) {
            GLog::Error(std::string("LuaRegister: a script type registration failed: ") + e.what(), true);
        }
    }
}

void LuaRegister::RegisterInstance(engine::lua::LuaRuntime& luaState) {
    for (const auto& [name, source] : Globals()) {
        if (!source) {
            GLog::Warning("LuaRegister: nothing sets " + name);
            continue;
        }
        try {
            source(luaState, name);
        } catch (const std::exception& e) {
            GLog::Error("LuaRegister: cannot set " + name + ": " + e.what(), true);
        }
    }
}

void LuaRegister::Reset() {
    Registrations().clear();
    Globals() = EmptyGlobals();
}

}  // namespace Script::LuaBind::Join
