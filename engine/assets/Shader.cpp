#include "engine/assets/Shader.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

std::optional<ShaderPropertyType> ParseType(const std::string& name) {
    static const std::pair<const char*, ShaderPropertyType> kTypes[] = {
        {"Color", ShaderPropertyType::Color},     {"Vector", ShaderPropertyType::Vector},
        {"Float", ShaderPropertyType::Float},     {"Range", ShaderPropertyType::Range},
        {"Texture", ShaderPropertyType::Texture}, {"Int", ShaderPropertyType::Int},
    };
    for (const auto& [n, type] : kTypes) {
        if (name == n) return type;
    }
    return std::nullopt;
}

ShaderProperty ReadProperty(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a property must be an object");
    ShaderProperty property;
    property.name = json.at("name").get<std::string>();
    if (property.name.empty()) throw std::invalid_argument("a property has an empty name");
    const std::string typeName = json.at("type").get<std::string>();
    const std::optional<ShaderPropertyType> type = ParseType(typeName);
    if (!type) throw std::invalid_argument(property.name + ": unknown property type " + typeName);
    property.type = *type;
    const auto fallback = json.find("default");
    switch (property.type) {
        case ShaderPropertyType::Color:
        case ShaderPropertyType::Vector:
            if (fallback != json.end()) {
                const reflect::Kind kind =
                    property.type == ShaderPropertyType::Color ? reflect::Kind::Color : reflect::Kind::Vector4;
                const reflect::Value value = JsonToValue(*fallback, kind, nullptr, reflect::Kind::None, nullptr);
                if (property.type == ShaderPropertyType::Color) {
                    const Color c = value.As<Color>();
                    property.defaultVector = Vector4(c.r, c.g, c.b, c.a);
                } else {
                    property.defaultVector = value.As<Vector4>();
                }
            }
            break;
        case ShaderPropertyType::Range:
            property.rangeMin = json.at("min").get<float>();
            property.rangeMax = json.at("max").get<float>();
            [[fallthrough]];
        case ShaderPropertyType::Float:
        case ShaderPropertyType::Int:
            if (fallback != json.end()) property.defaultFloat = fallback->get<float>();
            break;
        case ShaderPropertyType::Texture:
            if (fallback != json.end()) property.defaultTexture = fallback->get<std::string>();
            break;
    }
    return property;
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties) : _properties(std::move(properties)) {
    SetName(std::move(name));
}

std::shared_ptr<Shader> Shader::FromJson(std::string assetName, std::string_view text, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "a shader record must be a JSON object";
        return nullptr;
    }
    try {
        std::string name = json.contains("name") ? json.at("name").get<std::string>() : std::move(assetName);
        std::vector<ShaderProperty> properties;
        if (const auto list = json.find("properties"); list != json.end()) {
            if (!list->is_array()) throw std::invalid_argument("properties must be an array");
            for (const Json& item : *list) {
                ShaderProperty property = ReadProperty(item);
                for (const ShaderProperty& seen : properties) {
                    if (seen.name == property.name) throw std::invalid_argument(property.name + " is declared twice");
                }
                properties.push_back(std::move(property));
            }
        }
        return MakeAsset<Shader>(std::move(name), std::move(properties));
    } catch (const std::exception& e) {
        error = std::string("bad shader record: ") + e.what();
        return nullptr;
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The oldest of several with one name, so that the answer does not depend on the store's order.
    std::shared_ptr<Shader> found;
    for (const std::shared_ptr<Asset>& asset : engine->Service<AssetStore>().All()) {
        if (asset->Kind() != kKind || asset->Name() != name) continue;
        if (!found || asset->GetInstanceID() < found->GetInstanceID()) found = std::static_pointer_cast<Shader>(asset);
    }
    return found;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& property : _properties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

}  // namespace engine
