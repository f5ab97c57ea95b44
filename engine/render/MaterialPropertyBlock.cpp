/*
 * Forwards every property access to one PropertySheet, which stores values by id. The overloads
 * that take a name turn it into an id through Shader::PropertyToID first. The setters that take an
 * id check it before writing, so an unknown one never gets an entry, while the getters pass the id
 * straight on.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/assets/Shader.h"

namespace engine {

namespace {

// A null name marks an id that was not handed out for any property; the string tells
// RequirePropertyName who is asking.
bool Known(int32_t id) { return Shader::RequirePropertyName(id, "MaterialPropertyBlock") != nullptr; }

}  // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    // Needs no Known check, because the id comes straight from PropertyToID.
    _sheet.SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetFloat(int32_t id, float value) {
    if (Known(id)) _sheet.SetFloat(id, value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
    _sheet.SetVector(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetVector(int32_t id, const Vector4& value) {
    if (Known(id)) _sheet.SetVector(id, value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    _sheet.SetColor(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetColor(int32_t id, const Color& value) {
    if (Known(id)) _sheet.SetColor(id, value);
}
void MaterialPropertyBlock::SetMatrix(std::string_view name, const Matrix4x4& value) {
    _sheet.SetMatrix(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetMatrix(int32_t id, const Matrix4x4& value) {
    if (Known(id)) _sheet.SetMatrix(id, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, Texture* value) {
    // A null texture still makes an entry, so the block stops being empty although GetTexture goes
    // on returning null.
    _sheet.SetTexture(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetTexture(int32_t id, Texture* value) {
    if (Known(id)) _sheet.SetTexture(id, value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    return _sheet.GetFloat(Shader::PropertyToID(name));
}
// An unknown id has no entry in the sheet, so it simply reads as zero.
float MaterialPropertyBlock::GetFloat(int32_t id) const { return _sheet.GetFloat(id); }
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    return _sheet.GetVector(Shader::PropertyToID(name));
}
Vector4 MaterialPropertyBlock::GetVector(int32_t id) const { return _sheet.GetVector(id); }
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    // Colours share storage with vectors and floats: after SetFloat with 0.5, this reads (0.5, 0,
    // 0, 0).
    return _sheet.GetColor(Shader::PropertyToID(name));
}
Color MaterialPropertyBlock::GetColor(int32_t id) const { return _sheet.GetColor(id); }
Matrix4x4 MaterialPropertyBlock::GetMatrix(std::string_view name) const {
    return _sheet.GetMatrix(Shader::PropertyToID(name));
}
Matrix4x4 MaterialPropertyBlock::GetMatrix(int32_t id) const { return _sheet.GetMatrix(id); }
Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return _sheet.GetTexture(Shader::PropertyToID(name));
}
Texture* MaterialPropertyBlock::GetTexture(int32_t id) const { return _sheet.GetTexture(id); }

}  // namespace engine
