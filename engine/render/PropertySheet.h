#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

namespace engine {

// Shader property values by property id (Shader::PropertyToID): what a property block and the
// global shader values both hold. Floats are the x of a vector and colours are vectors, as shaders
// see them; textures are weak handles that read null once the texture is destroyed. A handful of
// entries at most, so a flat list searched in order beats any map.
class PropertySheet {
public:
    enum class ValueKind : uint8_t { Float, Vector, Matrix, Texture };

    void SetFloat(int32_t id, float value) { Slot(id, ValueKind::Float).vector = {value, 0, 0, 0}; }
    void SetVector(int32_t id, const Vector4& value) { Slot(id, ValueKind::Vector).vector = value; }
    void SetColor(int32_t id, const Color& c) { SetVector(id, {c.r, c.g, c.b, c.a}); }
    void SetMatrix(int32_t id, const Matrix4x4& value) { Slot(id, ValueKind::Matrix).matrix = value; }
    void SetTexture(int32_t id, Texture* value) { Slot(id, ValueKind::Texture).texture = value; }

    // Zero (a null texture) for what was never set.
    float GetFloat(int32_t id) const;
    Vector4 GetVector(int32_t id) const;
    Color GetColor(int32_t id) const;
    Matrix4x4 GetMatrix(int32_t id) const;
    Texture* GetTexture(int32_t id) const;
    bool Has(int32_t id) const { return Find(id) != nullptr; }

    void Clear() { _entries.clear(); }
    bool IsEmpty() const { return _entries.empty(); }

private:
    struct Entry {
        int32_t id;
        ValueKind kind;
        Vector4 vector;
        Matrix4x4 matrix;
        Ref<Texture> texture;
    };
    const Entry* Find(int32_t id) const;
    Entry& Slot(int32_t id, ValueKind kind);

    std::vector<Entry> _entries;
};

}  // namespace engine
