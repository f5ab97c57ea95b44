#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture2D;
struct SpriteRecord;

// A rectangle of a texture drawn as a UI image. Made in code, holding its texture, or one of a texture's own
// sprites, cut by the sheet it came with from a bundle (Texture2D::Sprites): those the texture holds, and they are
// destroyed with it.
class Sprite : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;

    // `rect` in texels from the texture's lower-left corner; `pivot` as fractions of the rect;
    // `border` the nine-slice insets in texels (left, bottom, right, top).
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          const Vector4& border = {});
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
           float pixelsPerUnit, const Vector4& border);

    AssetKind Kind() const override { return kKind; }
    Texture2D* GetTexture() const { return _texture; }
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
    void ReleaseData() override {
        _heldTexture.reset();
        _texture = nullptr;
    }

private:
    friend class Texture2D;
    // One of `owner`'s own sprites: the texture holds it, so it does not hold the texture back.
    Sprite(Texture2D& owner, const SpriteRecord& record);

    std::shared_ptr<Texture2D> _heldTexture;  // null for a texture's own sprite
    Texture2D* _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    Vector4 _border;
};

}  // namespace engine
