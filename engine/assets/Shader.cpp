/*
 * Reads shader records from JSON and keeps two tables beside them: property ids for the process
 * and global values for the running engine. FromJson builds the property list through
 * ReadProperty, whose exceptions it turns into an error text. PropertyToID gives each name a fixed
 * id, and the global setters and getters by name go through it to their forms by id. A set by id
 * first checks the id, then writes the sheet in GraphicsState and counts the write; a get reads
 * that sheet directly.
 */
#include "engine/assets/Shader.h"

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/render/GraphicsState.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// The match is exact and case counts: "color" is no type, and ReadProperty then throws.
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

// `at` throws when a required key is missing, `get` when a value cannot be converted, and the
// checks here throw invalid_argument. FromJson catches them, so one bad property fails the whole
// record.
ShaderProperty ReadProperty(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("a property must be an object");
    ShaderProperty property;
    property.name = json.at("name").get<std::string>();
    if (property.name.empty()) throw std::invalid_argument("a property has an empty name");
    const std::string typeName = json.at("type").get<std::string>();
    const std::optional<ShaderPropertyType> type = ParseType(typeName);
    if (!type) throw std::invalid_argument(property.name + ": unknown property type " + typeName);
    property.type = *type;
    // Optional for all types; without it the property keeps the initial values of ShaderProperty.
    const auto fallback = json.find("default");
    switch (property.type) {
        case ShaderPropertyType::Color:
        case ShaderPropertyType::Vector:
            if (fallback != json.end()) {
                const reflect::Kind kind =
                    property.type == ShaderPropertyType::Color ? reflect::Kind::Color : reflect::Kind::Vector4;
                const reflect::Value value = JsonToValue(*fallback, kind, nullptr, reflect::Kind::None, nullptr);
                if (property.type == ShaderPropertyType::Color) {
                    // A colour is kept as a vector in the order r, g, b, a, so both types share
                    // defaultVector.
                    const Color c = value.As<Color>();
                    property.defaultVector = Vector4(c.r, c.g, c.b, c.a);
                } else {
                    property.defaultVector = value.As<Vector4>();
                }
            }
            break;
        case ShaderPropertyType::Range:
            // A Range must give both bounds, then falls through to read its default as Float and
            // Int do.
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
        // A "name" that is not a string throws and fails the record instead of falling back to the
        // asset's name.
        std::string name = json.contains("name") ? json.at("name").get<std::string>() : std::move(assetName);
        std::vector<ShaderProperty> properties;
        if (const auto list = json.find("properties"); list != json.end()) {
            if (!list->is_array()) throw std::invalid_argument("properties must be an array");
            for (const Json& item : *list) {
                ShaderProperty property = ReadProperty(item);
                // FindProperty would only ever reach the first of two equal names, so a repeat
                // fails the record.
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
        // The kind test is what makes the static cast below right.
        if (asset->Kind() != kKind || asset->Name() != name) continue;
        if (!found || asset->GetInstanceID() < found->GetInstanceID()) found = std::static_pointer_cast<Shader>(asset);
    }
    return found;
}

// The pointer leads into _properties and is no longer valid once ReleaseData has emptied it.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& property : _properties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

namespace {

// Names by id; a deque so a name's address stays put as the table grows.
struct PropertyIds {
    // Guards both containers, which grow together: names[id - 1] is the name that `ids` maps to
    // id.
    std::mutex mutex;
    std::unordered_map<std::string, int32_t> ids;
    std::deque<std::string> names;
};

// One table for the process, made on first use; it is not tied to an engine, so ids outlive one.
PropertyIds& Ids() {
    static PropertyIds table;
    return table;
}

// Writes a global through `set` when the id is known, counting the write.
template <class F>
void WriteGlobal(int32_t id, const char* what, F&& set) {
    // Checked first, so a refused id is not counted as a write either.
    if (!Shader::RequirePropertyName(id, what)) return;
    GraphicsState& state = GraphicsState::Instance();
    set(state.globals);
    // A new id starts from 0, so its first write gives 1; writing the same value again counts too.
    ++state.globalWrites[id];
}

const PropertySheet& Globals() { return GraphicsState::Instance().globals; }

}  // namespace

int32_t Shader::PropertyToID(std::string_view name) {
    PropertyIds& table = Ids();
    std::lock_guard lock(table.mutex);
    // The id is the table's size plus one, so the first name gets 1 and the fourth new one gets 4.
    // For a known name try_emplace changes nothing and the old id is returned.
    const auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int32_t>(table.names.size()) + 1);
    if (added) table.names.emplace_back(name);
    return it->second;
}

const std::string* Shader::PropertyName(int32_t id) {
    PropertyIds& table = Ids();
    std::lock_guard lock(table.mutex);
    // Zero and below are refused before the subtraction, which would wrap for 0.
    if (id < 1 || static_cast<size_t>(id) > table.names.size()) return nullptr;
    // Usable after the lock is released, since entries are neither changed nor removed.
    return &table.names[static_cast<size_t>(id) - 1];
}

// PropertyName takes the lock, and std::mutex is not recursive, so this must not be called with
// the table locked.
const std::string* Shader::RequirePropertyName(int32_t id, const char* where) {
    const std::string* name = PropertyName(id);
    if (!name) Console::Error(std::string(where) + ": no shader property has the id " + std::to_string(id));
    return name;
}

// By name the id check cannot fail, as PropertyToID has just registered the name.
void Shader::SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
void Shader::SetGlobalFloat(int32_t id, float value) {
    WriteGlobal(id, "Shader.SetGlobalFloat", [&](PropertySheet& g) { g.SetFloat(id, value); });
}
void Shader::SetGlobalInt(std::string_view name, int32_t value) { SetGlobalInt(PropertyToID(name), value); }
void Shader::SetGlobalInt(int32_t id, int32_t value) {
    // A float holds every whole number only up to 16777216: 16777217 reads back as 16777216.
    WriteGlobal(id, "Shader.SetGlobalInt", [&](PropertySheet& g) { g.SetFloat(id, static_cast<float>(value)); });
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    SetGlobalVector(PropertyToID(name), value);
}
void Shader::SetGlobalVector(int32_t id, const Vector4& value) {
    WriteGlobal(id, "Shader.SetGlobalVector", [&](PropertySheet& g) { g.SetVector(id, value); });
}
void Shader::SetGlobalColor(std::string_view name, const Color& value) { SetGlobalColor(PropertyToID(name), value); }
void Shader::SetGlobalColor(int32_t id, const Color& value) {
    WriteGlobal(id, "Shader.SetGlobalColor", [&](PropertySheet& g) { g.SetColor(id, value); });
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    SetGlobalMatrix(PropertyToID(name), value);
}
void Shader::SetGlobalMatrix(int32_t id, const Matrix4x4& value) {
    WriteGlobal(id, "Shader.SetGlobalMatrix", [&](PropertySheet& g) { g.SetMatrix(id, value); });
}
void Shader::SetGlobalTexture(std::string_view name, Texture* value) { SetGlobalTexture(PropertyToID(name), value); }
void Shader::SetGlobalTexture(int32_t id, Texture* value) {
    WriteGlobal(id, "Shader.SetGlobalTexture", [&](PropertySheet& g) { g.SetTexture(id, value); });
}

// Asking by name registers the name if it is new, and so uses up an id. The getters by id go
// straight to the sheet without RequirePropertyName.
float Shader::GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
float Shader::GetGlobalFloat(int32_t id) { return Globals().GetFloat(id); }
int32_t Shader::GetGlobalInt(std::string_view name) { return GetGlobalInt(PropertyToID(name)); }
// The cast drops the fraction: 2.7 set as a float reads as 2, and -2.7 as -2.
int32_t Shader::GetGlobalInt(int32_t id) { return static_cast<int32_t>(Globals().GetFloat(id)); }
Vector4 Shader::GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
Vector4 Shader::GetGlobalVector(int32_t id) { return Globals().GetVector(id); }
Color Shader::GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
Color Shader::GetGlobalColor(int32_t id) { return Globals().GetColor(id); }
Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) { return GetGlobalMatrix(PropertyToID(name)); }
Matrix4x4 Shader::GetGlobalMatrix(int32_t id) { return Globals().GetMatrix(id); }
Texture* Shader::GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }
Texture* Shader::GetGlobalTexture(int32_t id) { return Globals().GetTexture(id); }

int32_t Shader::GlobalWriteCount(std::string_view name) { return GlobalWriteCount(PropertyToID(name)); }
int32_t Shader::GlobalWriteCount(int32_t id) {
    const auto& writes = GraphicsState::Instance().globalWrites;
    // find rather than [], so asking about an unwritten property adds no entry.
    const auto it = writes.find(id);
    return it == writes.end() ? 0 : it->second;
}

}  // namespace engine
