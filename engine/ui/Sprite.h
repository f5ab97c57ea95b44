#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture2D;

// A rectangle of a texture drawn as a UI image. Made in code (an atlas's sprites); the sprite
// holds its texture. Bundles carry no sprite records yet.
class Sprite : public Asset {
public:
    // `rect` in texels from the texture's lower-left corner; `pivot` as fractions of the rect;
    // `border` the nine-slice insets in texels (left, bottom, right, top).
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          const Vector4& border = {});
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
           float pixelsPerUnit, const Vector4& border);

    AssetKind Kind() const override { return AssetKind::Any; }
    Texture2D* GetTexture() const { return _texture.get(); }
    const Rect& GetRect() const { return _rect; }
    const Rect& TextureRect() const { return _rect; }
    // In texels from the rect's lower-left corner.
    Vector2 Pivot() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    const Vector2& NormalizedPivot() const { return _pivot; }
    const Vector4& Border() const { return _border; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // The rect in texture coordinates: (uMin, vMin, uMax, vMax); (0, 0, 1, 1) without a texture.
    Vector4 OuterUV() const;

protected:
    void ReleaseData() override { _texture.reset(); }

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    Vector4 _border;
};

}  // namespace engine
