/*
 * Holds a shader name with per-property colours, floats, vectors, textures and tiling, built in
 * code, copied, or read from a JSON record. Getters look in the material's own maps first and then
 * ask the live shader for its default, finding that shader by name at each call. Textures read
 * from a record start as references and are resolved by GetTexture, which caches the result in the
 * slot. The overloads taking an id translate it to a name and forward to the ones taking a name,
 * so both share the same storage.
 */
#include "engine/assets/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetReference.h"
#include "engine/assets/JsonValue.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Null means the key is absent, which callers treat as an empty section. A key that is present but
// not an object throws, and FromJson turns that into its error text.
const Json* Section(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end()) return nullptr;
    if (!it->is_object()) throw std::invalid_argument(std::string(key) + " must be an object");
    return &*it;
}

}  // namespace

Material::Material(std::string shaderName) : _shaderName(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    return MakeAsset<Material>(std::move(shaderName));
}

// Values are duplicated, but textures already resolved are shared with the source through their
// pointers. The copy's asset name is not set from the source.
std::shared_ptr<Material> Material::CreateCopy(const Material& source) {
    auto copy = std::make_shared<Material>(source._shaderName);
    copy->_renderQueue = source._renderQueue;
    copy->_colors = source._colors;
    copy->_floats = source._floats;
    copy->_vectors = source._vectors;
    copy->_textureTiling = source._textureTiling;
    for (const auto& [name, slot] : source._textures) {
        TextureSlot& mine = copy->_textures[name];
        mine.texture = slot.texture;
        // The copy belongs to no bundle: a reference into the source's own bundle must name it.
        const std::optional<AssetReference> reference = ParseAssetReference(slot.reference, source.BundleName());
        // With the source in bundle "ui/a.ab", "#icon" is stored as "ui/a.ab#icon", so the copy
        // can still resolve it without a bundle of its own. Text that does not parse is carried
        // over unchanged.
        mine.reference = reference ? reference->Text() : slot.reference;
    }
    // Tracked only once filled in, as in FromJson.
    TrackAsset(copy);
    return copy;
}

std::shared_ptr<Material> Material::FromJson(std::string name, std::string_view text, std::string& error) {
    // The false argument turns off parse exceptions: broken text gives a discarded value, which
    // the next test catches.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "a material record must be a JSON object";
        return nullptr;
    }
    try {
        // Keys are checked before anything is built, so a misspelt section is an error rather than
        // a set of values quietly lost. Tiling and render queue are not among the accepted keys
        // and keep their defaults.
        for (const auto& [key, value] : json.items()) {
            if (key != "shader" && key != "colors" && key != "floats" && key != "vectors" && key != "textures") {
                throw std::invalid_argument("unknown key \"" + key + "\"");
            }
        }
        // The one required key: at() throws when "shader" is missing and get throws when it is not
        // a string, both ending in the catch below. The shader itself need not exist yet, as only
        // its name is stored.
        auto material = std::make_shared<Material>(json.at("shader").get<std::string>());
        material->SetName(std::move(name));
        if (const Json* colors = Section(json, "colors")) {
            for (const auto& [key, value] : colors->items()) {
                // Going through JsonToValue allows each of the colour forms, so "#FF0000" works as
                // well as [1, 0, 0]. The null lookup is never called for this kind.
                material->_colors[key] =
                    JsonToValue(value, reflect::Kind::Color, nullptr, reflect::Kind::None, nullptr).As<Color>();
            }
        }
        if (const Json* floats = Section(json, "floats")) {
            for (const auto& [key, value] : floats->items()) {
                if (!value.is_number()) throw std::invalid_argument(key + " must be a number");
                material->_floats[key] = value.get<float>();
            }
        }
        if (const Json* vectors = Section(json, "vectors")) {
            for (const auto& [key, value] : vectors->items()) {
                material->_vectors[key] =
                    JsonToValue(value, reflect::Kind::Vector4, nullptr, reflect::Kind::None, nullptr).As<Vector4>();
            }
        }
        if (const Json* textures = Section(json, "textures")) {
            for (const auto& [key, value] : textures->items()) {
                // Any bundle name stands in for the material's own one, which is known only once loaded.
                if (!value.is_string() || !ParseAssetReference(value.get_ref<const std::string&>(), "self")) {
                    throw std::invalid_argument(key + " must be an asset reference (bundle.ab#asset)");
                }
                // Only the text is kept. Nothing is loaded here, so a well-formed reference to a
                // missing texture does not fail the record.
                material->_textures[key] = {value.get<std::string>(), nullptr};
            }
        }
        // Comes last, so a record that throws part way is never tracked; its half-filled material
        // is freed as the exception leaves the block.
        TrackAsset(material);
        return material;
    } catch (const std::exception& e) {
        error = std::string("bad material record: ") + e.what();
        return nullptr;
    }
}

std::shared_ptr<Shader> Material::GetShader() const { return Shader::Find(_shaderName); }

// The material's own maps are tried first, so a name set here counts even when the shader does not
// declare it or is not found.
bool Material::HasProperty(std::string_view name) const {
    if (_colors.contains(name) || _floats.contains(name) || _vectors.contains(name) || _textures.contains(name)) {
        return true;
    }
    const std::shared_ptr<Shader> shader = GetShader();
    return shader && shader->FindProperty(name);
}

// Only the colour map is searched: a value stored with SetVector under the same name is not seen
// here. The shader keeps colour defaults in the same four numbers as vector defaults, read as r,
// g, b, a.
Color Material::GetColor(std::string_view name) const {
    if (const auto it = _colors.find(name); it != _colors.end()) return it->second;
    if (const std::shared_ptr<Shader> shader = GetShader()) {
        if (const ShaderProperty* p = shader->FindProperty(name)) {
            return {p->defaultVector.x, p->defaultVector.y, p->defaultVector.z, p->defaultVector.w};
        }
    }
    return Color::Clear();
}

void Material::SetColor(std::string name, Color color) { _colors[std::move(name)] = color; }

float Material::GetFloat(std::string_view name) const {
    if (const auto it = _floats.find(name); it != _floats.end()) return it->second;
    if (const std::shared_ptr<Shader> shader = GetShader()) {
        if (const ShaderProperty* p = shader->FindProperty(name)) return p->defaultFloat;
    }
    return 0;
}

void Material::SetFloat(std::string name, float value) { _floats[std::move(name)] = value; }

Vector4 Material::GetVector(std::string_view name) const {
    if (const auto it = _vectors.find(name); it != _vectors.end()) return it->second;
    if (const std::shared_ptr<Shader> shader = GetShader()) {
        if (const ShaderProperty* p = shader->FindProperty(name)) return p->defaultVector;
    }
    return {};
}

void Material::SetVector(std::string name, Vector4 value) { _vectors[std::move(name)] = value; }

// Const to callers, yet it updates the slot, which is why the texture map is mutable.
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    const auto it = _textures.find(name);
    if (it == _textures.end()) return nullptr;
    TextureSlot& slot = it->second;
    // A destroyed texture is dropped so that the reference can be resolved afresh. A slot set from
    // code has no reference, so it gives null from then on.
    if (slot.texture && slot.texture->IsDestroyed()) slot.texture = nullptr;
    if (!slot.texture && !slot.reference.empty()) {
        if (const std::optional<AssetReference> reference = ParseAssetReference(slot.reference, BundleName())) {
            // The cast gives null when the asset found is not a Texture2D. Null leaves the slot
            // unresolved, so the next call tries again.
            slot.texture =
                std::dynamic_pointer_cast<Texture2D>(AssetReferences::Resolve(*reference, AssetKind::Texture));
        }
    }
    return slot.texture;
}

// Replaces the whole slot, clearing any reference from the file; otherwise setting null would let
// GetTexture load the old picture again. The name stays in the map even for null, so HasProperty
// still reports it.
void Material::SetTexture(std::string name, std::shared_ptr<Texture2D> texture) {
    _textures[std::move(name)] = {std::string(), std::move(texture)};
}

std::string Material::GetTextureReference(std::string_view name) const {
    const auto it = _textures.find(name);
    return it == _textures.end() ? std::string() : it->second.reference;
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> names;
    for (const auto& [name, slot] : _textures) names.push_back(name);
    return names;
}

namespace {

// Null for an id that belongs to no property name. Callers must test it before dereferencing.
const std::string* NameOf(int32_t id) { return Shader::RequirePropertyName(id, "Material"); }

}  // namespace

bool Material::HasProperty(int32_t id) const {
    const std::string* name = NameOf(id);
    return name && HasProperty(*name);
}

Color Material::GetColor(int32_t id) const {
    const std::string* name = NameOf(id);
    return name ? GetColor(*name) : Color::Clear();
}

void Material::SetColor(int32_t id, Color color) {
    if (const std::string* name = NameOf(id)) SetColor(*name, color);
}

float Material::GetFloat(int32_t id) const {
    const std::string* name = NameOf(id);
    return name ? GetFloat(*name) : 0;
}

void Material::SetFloat(int32_t id, float value) {
    if (const std::string* name = NameOf(id)) SetFloat(*name, value);
}

Vector4 Material::GetVector(int32_t id) const {
    const std::string* name = NameOf(id);
    return name ? GetVector(*name) : Vector4();
}

void Material::SetVector(int32_t id, Vector4 value) {
    if (const std::string* name = NameOf(id)) SetVector(*name, value);
}

std::shared_ptr<Texture2D> Material::GetTexture(int32_t id) const {
    const std::string* name = NameOf(id);
    return name ? GetTexture(*name) : nullptr;
}

void Material::SetTexture(int32_t id, std::shared_ptr<Texture2D> texture) {
    if (const std::string* name = NameOf(id)) SetTexture(*name, std::move(texture));
}

// Scale 1 and offset 0 for a name never set, without adding an entry to the map.
Vector4 Material::Tiling(std::string_view name) const {
    const auto it = _textureTiling.find(name);
    return it == _textureTiling.end() ? Vector4(1, 1, 0, 0) : it->second;
}

// `first` is 0 for scale and 2 for offset; a larger value would write past w. A new entry starts
// at (1, 1, 0, 0), so setting only the offset (0.5, 0) gives (1, 1, 0.5, 0) and leaves the scale
// at 1.
void Material::SetTiling(std::string name, Vector2 value, int first) {
    Vector4& tiling = _textureTiling.try_emplace(std::move(name), 1, 1, 0, 0).first->second;
    tiling[first] = value.x;
    tiling[first + 1] = value.y;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Vector4 t = Tiling(name);
    return {t.x, t.y};
}

void Material::SetTextureScale(std::string name, Vector2 scale) { SetTiling(std::move(name), scale, 0); }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Vector4 t = Tiling(name);
    return {t.z, t.w};
}

void Material::SetTextureOffset(std::string name, Vector2 offset) { SetTiling(std::move(name), offset, 2); }

// A queue of -7 becomes -1, which hands the choice back to the shader, and 6000 becomes 5000.
void Material::SetRenderQueue(int32_t queue) { _renderQueue = std::clamp(queue, -1, 5000); }

// Clearing the slots gives up this material's hold on its textures. The shader name and render
// queue stay, so getters still work and fall back to the shader's defaults.
void Material::ReleaseData() {
    _colors.clear();
    _floats.clear();
    _vectors.clear();
    _textures.clear();
    _textureTiling.clear();
}

}  // namespace engine
