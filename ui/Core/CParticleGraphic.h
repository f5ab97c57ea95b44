#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

struct MeshEffectScriptTypes;

// An effect shown inside the UI. As particle graphics, every particle system under it draws its
// particles as quads of a UI graphic (CParticleGraphic), so they sort and mask like the UI; else
// its renderers are pushed just above the canvas by sorting order, every frame the canvas order
// changes. It draws nothing itself.
class CEffect : public engine::Graphic {
public:
    static constexpr int32_t RENDER_QUEUE = 3000;

    bool asParticleGraphic() const { return _asParticleGraphic; }
    // True: a particle graphic on every particle system below (one already there is kept). False:
    // every particle graphic below, inactive ones included, undoes its changes and goes at once.
    void Show(bool asParticleGraphic);
    // The canvas order last applied to the renderers; -1 before the first.
    int32_t SortingOrder() const { return _sortingOrder; }

    void Update() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    friend struct MeshEffectScriptTypes;

    int32_t _sortingOrder = -1;
    bool _asParticleGraphic = false;
};

// Draws the live particles of the particle system on its object as UI quads, stepping the system
// itself by unscaled time each frame. Set-up converts the system's start values to the UI root's
// scale and hides its own renderer behind a shared material of the shader "UI/Particles/Hidden";
// ResetParticleSystem undoes both. A failed set-up (no particle system) disables the graphic.
class CParticleGraphic : public engine::MaskableGraphic {
public:
    static constexpr const char* HIDDEN_SHADER = "UI/Particles/Hidden";

    engine::Ref<engine::Texture2D> particleTexture;
    engine::Ref<engine::Sprite> particleSprite;

    float Width() const;
    void SetWidth(float value);
    float Height() const;
    void SetHeight(float value);
    engine::Vector2 Size() const;
    void SetSize(const engine::Vector2& value);

    // The particle texture, else the sprite's texture, else none.
    engine::Texture* MainTexture() const override;
    engine::ParticleSystem* GetParticleSystem() const { return _particleSystem.Get(); }
    // The texture rectangle drawn without a sheet: (left, bottom, right, top).
    const engine::Vector4& UV() const { return _uv; }

    // Start speed, size and rotation back to the system's scale, and the authored material back on
    // its renderer.
    void ResetParticleSystem();

    // The material every hidden renderer shares, made once with hide flags 60 (never saved, not
    // editable, never unloaded as unused).
    static engine::Material* CommonMaterial();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    friend struct MeshEffectScriptTypes;

    bool Initialize();
    void TakeRendererMaterial(engine::ParticleSystemRenderer& renderer);
    // (left, bottom, right, top) of the particle's sheet frame, or `_uv` without a sheet.
    engine::Vector4 FrameUV(const engine::Particle& particle) const;

    static engine::Ref<engine::Material> _commonMaterial;

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    std::vector<engine::Particle> _particles;
    engine::UIVertex _quad[4];
    engine::Vector4 _uv;
    // Whether set-up divided the start values, so that a reset multiplies back only what it divided.
    bool _startValuesScaled = false;
    int32_t _textureSheetAnimationFrames = 0;
    engine::Vector2 _textureSheedAnimationFrameSize;
};

// Brings an effect authored at world scale to the UI root's scale: the system's start size and
// speed and its shape's scale, or a trail's widths.
class CParticleScale : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::TrailRenderer> trail;

    void ResetParticleSystem();
};
