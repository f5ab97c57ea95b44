#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/PropertySheet.h"

namespace engine {

// Values a renderer draws with over its materials' own, without copying a material. A plain value:
// a renderer copies a block in (SetPropertyBlock) and out (GetPropertyBlock), so no two share one.
// A property is named or given by its id; an unknown id is a console error and changes nothing.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t id, float value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int32_t id, const Vector4& value);
    void SetColor(std::string_view name, const Color& value);
    void SetColor(int32_t id, const Color& value);
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetMatrix(int32_t id, const Matrix4x4& value);
    void SetTexture(std::string_view name, Texture* value);
    void SetTexture(int32_t id, Texture* value);

    // Zero, or a null texture, for what the block does not set.
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t id) const;
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int32_t id) const;
    Color GetColor(std::string_view name) const;
    Color GetColor(int32_t id) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    Matrix4x4 GetMatrix(int32_t id) const;
    Texture* GetTexture(std::string_view name) const;
    Texture* GetTexture(int32_t id) const;

    void Clear() { _sheet.Clear(); }
    bool isEmpty() const { return _sheet.IsEmpty(); }

private:
    PropertySheet _sheet;
};

}  // namespace engine
