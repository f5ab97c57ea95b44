#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Shader;
class Texture2D;

// A shader's name and the values a material gives its properties. The file is
// {"shader": "UI/Default", "colors": {"_Color": [1, 0, 0, 1]}, "floats": {"_Cutoff": 0.5},
//  "vectors": {"_Offset": [0, 1, 0, 0]}, "textures": {"_MainTex": "ui/a.ab#icon"}}.
// Textures are asset references ("#icon" in the material's own bundle), resolved on first use and
// held from then on, so a material keeps its textures alive.
class Material : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    static constexpr const char* kMainTexture = "_MainTex";

    explicit Material(std::string shaderName);
    static std::shared_ptr<Material> Create(std::string shaderName);
    // A new material with the source's shader, values, textures and render queue, made in code.
    static std::shared_ptr<Material> CreateCopy(const Material& source);
    // Null with `error` set when the text is not a material record.
    static std::shared_ptr<Material> FromJson(std::string name, std::string_view text, std::string& error);

    AssetKind Kind() const override { return kKind; }
    const std::string& ShaderName() const { return _shaderName; }
    // Switches the material to another shader; its values stay, read by the new shader's names.
    void SetShaderName(std::string shaderName) { _shaderName = std::move(shaderName); }
    // The live shader of that name, or null.
    std::shared_ptr<Shader> GetShader() const;

    // Set on the material, or declared by its shader.
    bool HasProperty(std::string_view name) const;
    // What the material sets, else the shader's default, else zero.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string name, Color color);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string name, float value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string name, Vector4 value);

    // Null when not set or when its reference finds nothing (tried again on the next call).
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    void SetTexture(std::string name, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> MainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(kMainTexture, std::move(texture)); }

    // The same by property id (Shader::PropertyToID); an unknown id is a console error: a setter
    // changes nothing and a getter reads zero (null, false).
    bool HasProperty(int32_t id) const;
    Color GetColor(int32_t id) const;
    void SetColor(int32_t id, Color color);
    float GetFloat(int32_t id) const;
    void SetFloat(int32_t id, float value);
    Vector4 GetVector(int32_t id) const;
    void SetVector(int32_t id, Vector4 value);
    std::shared_ptr<Texture2D> GetTexture(int32_t id) const;
    void SetTexture(int32_t id, std::shared_ptr<Texture2D> texture);

    // How a texture property's picture is tiled (scale) and shifted (offset) over the surface;
    // (1, 1) and (0, 0) until set.
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string name, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string name, Vector2 offset);
    Vector2 MainTextureScale() const { return GetTextureScale(kMainTexture); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

    // The reference as the material's file writes it; empty for textures set in code.
    std::string GetTextureReference(std::string_view name) const;
    std::vector<std::string> GetTexturePropertyNames() const;

    // The order it is drawn in among materials (2000 opaque, 3000 transparent, ...); -1, the
    // default, leaves it to the shader. Clamped to -1 .. 5000.
    int32_t RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int32_t queue);

protected:
    void ReleaseData() override;

private:
    struct TextureSlot {
        std::string reference;
        std::shared_ptr<Texture2D> texture;
    };

    // Scale (x, y) and offset (z, w) of a texture property; the setter writes two of them from `first`.
    Vector4 Tiling(std::string_view name) const;
    void SetTiling(std::string name, Vector2 value, int first);

    std::string _shaderName;
    int32_t _renderQueue = -1;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Vector4, std::less<>> _vectors;
    mutable std::map<std::string, TextureSlot, std::less<>> _textures;
    // Scale in x, y and offset in z, w, by texture property.
    std::map<std::string, Vector4, std::less<>> _textureTiling;
};

}  // namespace engine
