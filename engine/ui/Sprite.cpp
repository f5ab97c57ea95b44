/*
 * Builds sprites in two ways, sharing a texture made elsewhere or pointing back at the texture
 * that owns them, and turns their texel rect into texture coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/SpriteSheet.h"
#include "engine/assets/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit, const Vector4& border) {
    return MakeAsset<Sprite>(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit, border);
}

// The held pointer is initialised first and the raw one is read from it, since the parameter has
// been moved from by then. A pixels-per-unit of zero or less becomes 100.
Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit, const Vector4& border)
    : _heldTexture(std::move(texture)),
      _texture(_heldTexture.get()),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      _border(border) {
    SetName(std::move(name));
}

Sprite::Sprite(Texture2D& owner, const SpriteRecord& record)
    : _texture(&owner),
      _rect(record.rect),
      _pivot(record.pivot),
      _pixelsPerUnit(record.pixelsPerUnit),
      _border(record.border) {
    SetName(record.name);
}

Vector4 Sprite::OuterUV() const {
    if (!_texture || _texture->Width() <= 0 || _texture->Height() <= 0) return {0, 0, 1, 1};
    const auto w = static_cast<float>(_texture->Width());
    const auto h = static_cast<float>(_texture->Height());
    // A rect from x 64 to 96 in a texture 256 texels wide gives u from 0.25 to 0.375.
    return {_rect.xMin() / w, _rect.yMin() / h, _rect.xMax() / w, _rect.yMax() / h};
}

}  // namespace engine
