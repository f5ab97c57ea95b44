#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class ShaderPropertyType { Color, Vector, Float, Range, Texture, Int };

// One property a shader declares, with the value a material without its own gets.
struct ShaderProperty {
    std::string name;  // "_Color"
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultVector;       // Color (r, g, b, a) and Vector
    float defaultFloat = 0;      // Float, Range and Int
    std::string defaultTexture;  // Texture: "white", "black", ... as the file names it
    float rangeMin = 0, rangeMax = 0;
};

// A shader's record: its name and the properties materials set. Nothing is compiled or drawn here.
// The file is {"name": "UI/Default", "properties": [{"name": "_Color", "type": "Color",
// "default": [1, 1, 1, 1]}, {"name": "_Cutoff", "type": "Range", "min": 0, "max": 1, "default": 0.5}]}.
class Shader : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Shader;

    Shader(std::string name, std::vector<ShaderProperty> properties);
    // Null with `error` set when the text is not a shader record. The record's name, when it has
    // one, names the shader; otherwise the asset's name does.
    static std::shared_ptr<Shader> FromJson(std::string assetName, std::string_view text, std::string& error);
    // A live shader of that exact name in the current engine, or null.
    static std::shared_ptr<Shader> Find(std::string_view name);

    AssetKind Kind() const override { return kKind; }
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    const ShaderProperty* FindProperty(std::string_view name) const;

    // Whether the device can run it; settable, as the device decides. True by default.
    bool IsSupported() const { return _supported; }
    void SetSupported(bool supported) { _supported = supported; }

    // One id per property name for the whole process, from 1 up; thread-safe.
    static int32_t PropertyToID(std::string_view name);
    // The name an id was given for; null for an id PropertyToID never gave.
    static const std::string* PropertyName(int32_t id);
    // PropertyName, or a console error naming `where` when the id is unknown.
    static const std::string* RequirePropertyName(int32_t id, const char* where);

    // Values every shader sees, kept by the running engine. An unknown id is a console error and
    // changes nothing. Ints are kept as floats, colours as vectors; what was never set reads zero
    // (textures null). Each set counts one write of that property.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int32_t id, float value);
    static void SetGlobalInt(std::string_view name, int32_t value);
    static void SetGlobalInt(int32_t id, int32_t value);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalVector(int32_t id, const Vector4& value);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static void SetGlobalColor(int32_t id, const Color& value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalMatrix(int32_t id, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, Texture* value);
    static void SetGlobalTexture(int32_t id, Texture* value);
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(int32_t id);
    static int32_t GetGlobalInt(std::string_view name);
    static int32_t GetGlobalInt(int32_t id);
    static Vector4 GetGlobalVector(std::string_view name);
    static Vector4 GetGlobalVector(int32_t id);
    static Color GetGlobalColor(std::string_view name);
    static Color GetGlobalColor(int32_t id);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(int32_t id);
    static Texture* GetGlobalTexture(std::string_view name);
    static Texture* GetGlobalTexture(int32_t id);
    // How many times the property was set globally in this engine.
    static int32_t GlobalWriteCount(std::string_view name);
    static int32_t GlobalWriteCount(int32_t id);

protected:
    void ReleaseData() override { std::vector<ShaderProperty>().swap(_properties); }

private:
    std::vector<ShaderProperty> _properties;
    bool _supported = true;
};

}  // namespace engine
