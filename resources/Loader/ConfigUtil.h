#pragma once

#include <concepts>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/assets/JsonValue.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Registry.h"

// Configuration objects kept in bundles: the bundle "<folder>/config/<name>.ab" (the downloaded copy first, else the
// package's) holds one text asset whose bytes are the object as JSON. Each name is read once and then served from the
// cache. T either has `static T FromJson(const nlohmann::ordered_json&)` or is a type the reflection registry can
// fill: a registered record (members left out keep their defaults), a list of them, or a plain value. Main thread only.
class ConfigUtil {
public:
    using Json = nlohmann::ordered_json;

    // Reads and caches the object unless the name is cached already. customPath replaces "/config/" (it is put
    // between the resource folder and the name as it stands). A missing or bad bundle, an empty asset and JSON that
    // does not make a T log "not found config：" + cfgName with the reason and the stack; nothing is cached then, so
    // a later call tries again.
    template <class T>
    static void InitConfig(const std::string& cfgName, const std::optional<std::string>& customPath = std::nullopt);
    // InitConfig, then the cached object; null when it could not be read or the name is cached as another type.
    template <class T>
    static std::shared_ptr<T> GetConfig(const std::string& cfgName,
                                        const std::optional<std::string>& customPath = std::nullopt);

    static bool IsCached(const std::string& cfgName);
    // Forgets every object (a reload of the configuration, a restarted engine).
    static void ClearCache();

    // The bundle file a configuration is read from: under SystemConfig::ResPathPackOut when that file exists, else
    // under SystemConfig::ResPathPackIn.
    static std::string GetConfigPath(const std::string& cfgName, const std::optional<std::string>& customPath);

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;
    };

    // The parsed JSON of the bundle's first text asset; null after logging the failure.
    static std::optional<Json> LoadJson(const std::string& cfgName, const std::optional<std::string>& customPath);
    static void LogNotFound(const std::string& cfgName, const std::string& reason);

    template <class T>
    static std::shared_ptr<T> Deserialise(const Json& json);

    static std::map<std::string, Entry> _cache;
};

template <class T>
std::shared_ptr<T> ConfigUtil::Deserialise(const Json& json) {
    if constexpr (requires {
                      { T::FromJson(json) } -> std::convertible_to<T>;
                  }) {
        return std::make_shared<T>(T::FromJson(json));
    } else {
        namespace reflect = engine::reflect;
        constexpr reflect::Kind kind = reflect::KindOf<T>();
        static_assert(kind != reflect::Kind::Object && kind != reflect::Kind::None,
                      "a configuration holds data, not engine objects");
        const reflect::TypeInfo* type = reflect::Registry::Global().Of<typename reflect::Innermost<T>::Type>();
        reflect::Kind elementKind = reflect::Kind::None;
        if constexpr (kind == reflect::Kind::List) {
            elementKind = reflect::KindOf<typename reflect::IsList<T>::Element>();
        }
        if ((kind == reflect::Kind::Record || elementKind == reflect::Kind::Record) && !type) {
            throw std::invalid_argument(std::string("type not registered: ") + typeid(T).name());
        }
        const reflect::Value value = engine::JsonToValue(json, kind, type, elementKind, nullptr);
        return std::make_shared<T>(reflect::Codec<T>::Read(value, type));
    }
}

template <class T>
void ConfigUtil::InitConfig(const std::string& cfgName, const std::optional<std::string>& customPath) {
    if (_cache.contains(cfgName)) return;
    std::optional<Json> json = LoadJson(cfgName, customPath);
    if (!json) return;
    try {
        _cache.emplace(cfgName, Entry{typeid(T), Deserialise<T>(*json)});
    } catch (const std::exception& e) {
        LogNotFound(cfgName, e.what());
    }
}

template <class T>
std::shared_ptr<T> ConfigUtil::GetConfig(const std::string& cfgName, const std::optional<std::string>& customPath) {
    InitConfig<T>(cfgName, customPath);
    auto it = _cache.find(cfgName);
    if (it == _cache.end()) return nullptr;
    if (it->second.type != std::type_index(typeid(T))) {
        LogNotFound(cfgName, std::string("cached as another type than ") + typeid(T).name());
        return nullptr;
    }
    return std::static_pointer_cast<T>(it->second.object);
}
