#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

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

protected:
    void ReleaseData() override { std::vector<ShaderProperty>().swap(_properties); }

private:
    std::vector<ShaderProperty> _properties;
};

}  // namespace engine
