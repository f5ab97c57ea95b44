/*
 * Draws a sprite or a texture as one quad and derives sizes from it, plus a hit test by alpha for
 * sprites. Image reads its sprite through OverrideSprite() and turns sprite sizes into canvas
 * units with PixelsPerUnit(). Setters ignore an unchanged value and otherwise mark the graphic
 * dirty, and the base class later calls OnPopulateMesh to refill the mesh.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Image::SetSprite(Sprite* sprite) {
    if (_sprite.Get() == sprite) return;
    _sprite = sprite;
    SetAllDirty();
}

void Image::SetOverrideSprite(Sprite* sprite) {
    if (_overrideSprite.Get() == sprite) return;
    _overrideSprite = sprite;
    SetAllDirty();
}

float Image::PixelsPerUnit() const {
    const Sprite* sprite = OverrideSprite();
    const float spritePpu = sprite ? sprite->PixelsPerUnit() : 100;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->RootCanvas()->ReferencePixelsPerUnit() : 100;
    // A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so a sprite 64 wide
    // takes 32 units. A reference of zero or less falls back to 1 and avoids the division.
    return reference > 0 ? spritePpu / reference : 1;
}

Texture* Image::MainTexture() const {
    const Sprite* sprite = OverrideSprite();
    if (sprite && sprite->GetTexture()) return sprite->GetTexture();
    return WhiteTexture();
}

void Image::SetNativeSize() {
    const Sprite* sprite = OverrideSprite();
    RectTransform* rect = GetRectTransform();
    if (!sprite || !rect) return;
    const float ppu = PixelsPerUnit();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->GetRect().width / ppu);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->GetRect().height / ppu);
    SetAllDirty();
}

float Image::PreferredWidth() const {
    const Sprite* sprite = OverrideSprite();
    return sprite ? sprite->GetRect().width / PixelsPerUnit() : 0;
}

float Image::PreferredHeight() const {
    const Sprite* sprite = OverrideSprite();
    return sprite ? sprite->GetRect().height / PixelsPerUnit() : 0;
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    // At zero or below the alpha test is off and the whole rect counts; above 1 nothing passes,
    // and the texture is not read.
    if (_alphaHitTestMinimumThreshold <= 0) return true;
    if (_alphaHitTestMinimumThreshold > 1) return false;
    const Sprite* sprite = OverrideSprite();
    const RectTransform* rect = GetRectTransform();
    // With no texture there is no alpha to look up, so the point is accepted.
    if (!sprite || !sprite->GetTexture() || !rect) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local)) return false;
    const Rect r = rect->GetRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Rect texels = sprite->GetRect();
    // Fractions across the rect are mapped onto the sprite's part of the texture. With a rect from
    // x = -50, 100 wide, and a sprite 64 wide starting at texel 128, local x 0 gives u = 0.5 and
    // texel 160.
    const float u = (local.x - r.x) / r.width;
    const float v = (local.y - r.y) / r.height;
    const auto x = static_cast<int32_t>(std::floor(texels.x + u * texels.width));
    const auto y = static_cast<int32_t>(std::floor(texels.y + v * texels.height));
    return sprite->GetTexture()->GetPixel(x, y).a >= _alphaHitTestMinimumThreshold;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const Sprite* sprite = OverrideSprite();
    vh.Clear();
    // Without a sprite the quad spans all of the white texture, so it shows the plain colour.
    AddQuad(vh, GetPixelAdjustedRect(), sprite ? sprite->OuterUV() : Vector4(0, 0, 1, 1), ToColor32(_color));
}

void RawImage::SetTexture(Texture* texture) {
    if (_texture.Get() == texture) return;
    _texture = texture;
    // Layout is not marked, so a new texture asks for no new layout, unlike a new sprite on an
    // Image.
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
    if (rect == _uvRect) return;
    _uvRect = rect;
    SetVerticesDirty();
}

Texture* RawImage::MainTexture() const { return _texture ? _texture.Get() : WhiteTexture(); }

void RawImage::SetNativeSize() {
    const Texture* texture = _texture.Get();
    RectTransform* rect = GetRectTransform();
    if (!texture || !rect) return;
    // The size follows the part of the texture shown, rounded to a whole number: 256 texels with a
    // uv width of 0.5 give 128.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    std::nearbyint(static_cast<float>(texture->Width()) * _uvRect.width));
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                    std::nearbyint(static_cast<float>(texture->Height()) * _uvRect.height));
    SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    AddQuad(vh, GetPixelAdjustedRect(), {_uvRect.xMin(), _uvRect.yMin(), _uvRect.xMax(), _uvRect.yMax()},
            ToColor32(_color));
}

}  // namespace engine
