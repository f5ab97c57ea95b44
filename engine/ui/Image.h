#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite stretched over the rect (or the plain colour without one). As a layout element it
// prefers the sprite's size in canvas units.
class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
public:
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite);
    // Shown in place of the sprite while set.
    Sprite* OverrideSprite() const { return _overrideSprite ? _overrideSprite.Get() : _sprite.Get(); }
    void SetOverrideSprite(Sprite* sprite);
    // Rays are refused where the sprite's alpha is below this; 0 accepts every ray.
    float AlphaHitTestMinimumThreshold() const { return _alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float value) { _alphaHitTestMinimumThreshold = value; }

    // Sprite texels per canvas unit: the sprite's pixels per unit over the canvas's reference.
    float PixelsPerUnit() const;
    Texture* MainTexture() const override;
    // The rect takes the sprite's size in canvas units, anchors unchanged.
    void SetNativeSize() override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Sprite> _sprite;
    Ref<Sprite> _overrideSprite;
    float _alphaHitTestMinimumThreshold = 0;
};

// A whole texture (a picture or a render target), or the part `uvRect` names, stretched over the rect.
class RawImage : public MaskableGraphic {
public:
    Texture* GetTexture() const { return _texture.Get(); }
    void SetTexture(Texture* texture);
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& rect);

    Texture* MainTexture() const override;
    // The rect takes the shown part's size in texels.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
