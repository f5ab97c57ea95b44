/*
 * Shows particle effects among UI widgets, either by redrawing particles as UI quads or by lifting
 * their renderers above the canvas. CEffect::Show picks the way: it adds or removes a
 * CParticleGraphic beside the particle systems below it, and while that is off CEffect::Update
 * follows the canvas order instead. A CParticleGraphic is set up by Initialize, then steps the
 * system in Update, which marks the graphic dirty so that OnPopulateMesh rebuilds the quads.
 * CParticleScale stands apart and multiplies the UI root's scale straight into a system or trail.
 */
#include "ui/Core/CParticleGraphic.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "ui/Base/UIRoot.h"
#include "ui/Util/RectSize.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// The start values set-up converts: speed, size and rotation.
template <class Apply>
void ForStartValues(engine::ParticleSystem& system, Apply apply) {
    engine::ParticleSystem::MainModule& main = system.main();
    for (engine::MinMaxCurve* curve : {&main.startSpeed, &main.startSize, &main.startRotation}) {
        // Zero and negative multipliers are passed over, on set-up and on reset alike, so both
        // touch the same values as long as the scale is positive.
        const float value = curve->Multiplier();
        if (value > 0) curve->SetMultiplier(apply(value));
    }
}

}  // namespace

// ---- CEffect

void CEffect::Show(bool value) {
    _asParticleGraphic = value;
    engine::GameObject* go = GetGameObject();
    if (value) {
        for (engine::ParticleSystem* system : go->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            engine::GameObject* host = system->GetGameObject();
            // A UI graphic draws through a rect transform; the engine gives a graphic one as it is added.
            if (!dynamic_cast<engine::RectTransform*>(host->GetTransform())) {
                host->AddComponent<engine::RectTransform>();
            }
            auto* graphic = host->GetComponent<CParticleGraphic>();
            if (!graphic) graphic = host->AddComponent<CParticleGraphic>();
            graphic->SetRaycastTarget(false);
        }
        return;
    }
    for (CParticleGraphic* graphic : go->GetComponentsInChildren<CParticleGraphic>(true)) {
        // The reset comes first because the scaling flag and the taken material live in the
        // graphic and go with it.
        graphic->ResetParticleSystem();
        graphic->SetEnabled(false);
        engine::Object::DestroyImmediate(graphic);
    }
}

void CEffect::Update() {
    if (_asParticleGraphic) return;
    const engine::Canvas* canvas = GetCanvas();
    if (!canvas || canvas->SortingOrder() == _sortingOrder) return;
    // The scale is multiplied into the transform, so it is applied on the first pass alone; later
    // changes of canvas order would otherwise compound it. A 1920 x 1080 screen gives 2 x 1920 /
    // 1080, about 3.56.
    const bool first = _sortingOrder == -1;
    _sortingOrder = canvas->SortingOrder();
    const float scale =
        2.0f * static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    for (engine::Renderer* renderer : GetGameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        if (engine::Material* material = renderer->GetMaterial()) material->SetRenderQueue(RENDER_QUEUE);
        renderer->SetSortingOrder(_sortingOrder + 1);
        if (first) {
            engine::Transform* t = renderer->GetTransform();
            t->SetLocalScale(t->LocalScale() * scale);
        }
    }
}

void CEffect::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

// ---- CParticleGraphic

engine::Ref<engine::Material> CParticleGraphic::_commonMaterial;

engine::Material* CParticleGraphic::CommonMaterial() {
    if (!_commonMaterial) {
        const std::shared_ptr<engine::Material> material = engine::Material::Create(HIDDEN_SHADER);
        material->hideFlags = static_cast<engine::HideFlags>(60);
        _commonMaterial = material.get();
    }
    return _commonMaterial.Get();
}

float CParticleGraphic::Width() const { return Size().x; }
void CParticleGraphic::SetWidth(float value) { SetSize({value, Height()}); }
float CParticleGraphic::Height() const { return Size().y; }
void CParticleGraphic::SetHeight(float value) { SetSize({Width(), value}); }

Vector2 CParticleGraphic::Size() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? VeskUI::RectSize(*rect) : Vector2();
}

void CParticleGraphic::SetSize(const Vector2& value) {
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, value);
}

engine::Texture* CParticleGraphic::MainTexture() const {
    if (engine::Texture2D* texture = particleTexture.Get()) return texture;
    if (const engine::Sprite* sprite = particleSprite.Get()) return sprite->GetTexture();
    return nullptr;
}

void CParticleGraphic::TakeRendererMaterial(engine::ParticleSystemRenderer& renderer) {
    engine::Material* material = renderer.SharedMaterial();
    if (!material) return;
    // A shader under "Mobile" or "Particles" is swapped for the one of the same name below "UI/":
    // "Particles/Additive" becomes "UI/Particles/Additive". One already under "UI" stays, and for
    // any other the graphic is handed a null material.
    const std::string shader = material->ShaderName();
    const auto startsWith = [&shader](std::string_view prefix) { return shader.rfind(prefix, 0) == 0; };
    if (startsWith("Mobile") || startsWith("Particles")) {
        material->SetShaderName("UI/" + shader);
    } else if (!startsWith("UI")) {
        material = nullptr;
    }
    SetMaterial(material);
    if (material && material->HasProperty(engine::Material::kMainTexture)) {
        // Stays null without a particleTexture or a current engine, and the material's main
        // texture is then set to null.
        std::shared_ptr<engine::Texture2D> texture;
        if (engine::Texture2D* own = particleTexture.Get(); own && engine::Engine::Current()) {
            texture = std::static_pointer_cast<engine::Texture2D>(
                engine::Engine::Instance().Service<engine::AssetStore>().Find(own));
        }
        material->SetMainTexture(std::move(texture));
    }
}

bool CParticleGraphic::Initialize() {
    // Runs from Awake and, outside play, again before each mesh build, so it must bear repeating.
    // Taking over the system happens only while _particleSystem is empty; the UV rectangle and the
    // sheet frames are read afresh each time. The result is false only when the object has no
    // particle system.
    _transform = GetTransform();
    engine::GameObject* go = GetGameObject();
    const bool playing = engine::Application::IsPlaying();
    engine::ParticleSystem* system = _particleSystem.Get();
    if (!system) {
        system = go->GetComponent<engine::ParticleSystem>();
        if (!system) return false;
        _particleSystem = system;
        // Outside play the authored values stay as they are. In play the flag records the
        // division: a start speed of 10 at a StandardScale of 2 becomes 5, and the reset knows to
        // multiply it back to 10.
        if (playing) {
            ForStartValues(*system, [](float value) { return value / UIRoot::StandardScale(); });
            _startValuesScaled = true;
        }
        auto* renderer = go->GetComponent<engine::ParticleSystemRenderer>();
        if (!renderer) renderer = go->AddComponent<engine::ParticleSystemRenderer>();
        // Has to read the renderer's material before the hidden one replaces it below.
        TakeRendererMaterial(*renderer);
        // The system's own renderer keeps running but draws nothing visible.
        renderer->SetSharedMaterial(CommonMaterial());
    } else if (auto* renderer = go->GetComponent<engine::ParticleSystemRenderer>();
               renderer && !renderer->SharedMaterial()) {
        renderer->SetSharedMaterial(CommonMaterial());
    }
    // The buffer is sized while it is empty; a maxParticles of 0 leaves it empty, and
    // OnPopulateMesh then draws nothing.
    if (_particles.empty()) _particles.resize(static_cast<size_t>(std::max(system->main().maxParticles, 0)));
    if (particleTexture) {
        _uv = {0, 0, 1, 1};
    } else if (const engine::Sprite* sprite = particleSprite.Get()) {
        _uv = sprite->OuterUV();
    }
    const engine::ParticleSystem::TextureSheetAnimationModule& sheet = system->textureSheetAnimation();
    _textureSheetAnimationFrames = 0;
    _textureSheedAnimationFrameSize = {};
    // A sheet of 4 x 2 tiles gives 8 frames of 0.25 x 0.5. Requiring positive tile counts avoids
    // dividing by zero and otherwise leaves 0 frames, which FrameUV checks for.
    if (sheet.enabled && sheet.numTilesX > 0 && sheet.numTilesY > 0) {
        _textureSheetAnimationFrames = sheet.numTilesX * sheet.numTilesY;
        _textureSheedAnimationFrameSize = {1.0f / static_cast<float>(sheet.numTilesX),
                                           1.0f / static_cast<float>(sheet.numTilesY)};
    }
    return true;
}

void CParticleGraphic::ResetParticleSystem() {
    engine::ParticleSystem* system = _particleSystem.Get();
    if (!system) return;
    if (_startValuesScaled) {
        ForStartValues(*system, [](float value) { return value * UIRoot::StandardScale(); });
        _startValuesScaled = false;
    }
    if (engine::Material* material = _material.Get()) {
        if (auto* renderer = GetGameObject()->GetComponent<engine::ParticleSystemRenderer>()) {
            renderer->SetSharedMaterial(material);
        }
    }
}

void CParticleGraphic::Awake() {
    MaskableGraphic::Awake();
    if (!Initialize()) SetEnabled(false);
}

void CParticleGraphic::Update() {
    // In play the redraw is asked for here, after the step; outside play LateUpdate asks for it
    // and no step is taken.
    if (!engine::Application::IsPlaying()) return;
    if (engine::ParticleSystem* system = _particleSystem.Get()) {
        system->Simulate(engine::Time::UnscaledDeltaTime(), false, false);
        SetAllDirty();
    }
}

void CParticleGraphic::LateUpdate() {
    if (!engine::Application::IsPlaying()) SetAllDirty();
}

Vector4 CParticleGraphic::FrameUV(const engine::Particle& particle) const {
    const engine::ParticleSystem::TextureSheetAnimationModule& sheet = _particleSystem->textureSheetAnimation();
    if (!sheet.enabled) return _uv;
    const int32_t tilesX = std::max(sheet.numTilesX, 1);
    float progress = 0;
    if (particle.startLifetime > 0) {
        // The fraction of the lived share times the cycle count is the place within the current
        // cycle: 1 s left of 4 over 2 cycles gives 0.75 x 2 = 1.5, so progress is 0.5.
        progress = (1 - particle.remainingLifetime / particle.startLifetime) * static_cast<float>(sheet.cycleCount);
        progress = engine::Mathf::Clamp01(progress - std::floor(progress));
    }
    int32_t frame = 0;
    // With progress 0.5 on a sheet of 4 x 2, a single row with rowIndex 1 gives 2 + 4 = frame 6,
    // column 2 of row 1; the whole sheet gives frame 4, column 0 of row 1. Another animation type
    // would stay at frame 0.
    if (sheet.animation == engine::ParticleSystemAnimationType::SingleRow) {
        frame = static_cast<int32_t>(std::floor(progress * static_cast<float>(tilesX))) + sheet.rowIndex * tilesX;
    } else if (sheet.animation == engine::ParticleSystemAnimationType::WholeSheet) {
        frame = static_cast<int32_t>(std::floor(progress * static_cast<float>(_textureSheetAnimationFrames)));
    }
    // Zero frames means set-up found no usable tiles, and a modulo by 0 would be undefined.
    if (_textureSheetAnimationFrames != 0) frame %= _textureSheetAnimationFrames;
    const Vector2 size = _textureSheedAnimationFrameSize;
    const float left = static_cast<float>(frame % tilesX) * size.x;
    const float bottom = static_cast<float>(frame / tilesX) * size.y;
    return {left, bottom, left + size.x, bottom + size.y};
}

void CParticleGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    if (!engine::Application::IsPlaying() && !Initialize()) {
        SetEnabled(false);
        vh.Clear();
        return;
    }
    vh.Clear();
    engine::ParticleSystem* system = _particleSystem.Get();
    const engine::Transform* transform = _transform.Get();
    const engine::Canvas* canvas = GetCanvas();
    if (!GetGameObject()->ActiveInHierarchy() || !system || _particles.empty() || !transform || !canvas) return;
    // Only the first `count` entries are live; the rest of the buffer may hold particles of an
    // earlier frame.
    const int32_t count = system->GetParticles(_particles);
    if (count <= 0) return;
    const bool local = system->main().simulationSpace == engine::ParticleSystemSimulationSpace::Local;
    const bool shapeScaling = system->main().scalingMode == engine::ParticleSystemScalingMode::Shape;
    const float scaleFactor = canvas->ScaleFactor();
    // The sign is turned: a rotation of 90 becomes about -1.57 radians, which the corners below
    // show as a clockwise turn.
    constexpr float kToRadians = -engine::Mathf::PI / 180;
    for (int32_t i = 0; i < count; ++i) {
        const engine::Particle& particle = _particles[static_cast<size_t>(i)];
        // Vertices are relative to this object's transform, so positions not simulated locally are
        // taken as world positions and converted.
        Vector3 position = local ? particle.position : transform->InverseTransformPoint(particle.position);
        if (shapeScaling) {
            position.x /= scaleFactor;
            position.y /= scaleFactor;
        }
        const float r = particle.rotation * kToRadians;
        const float h = particle.GetCurrentSize(*system) * 0.5f;
        const engine::Color32 color = particle.GetCurrentColor(*system);
        const Vector4 uv = FrameUV(particle);
        const float x = position.x, y = position.y;
        Vector2 corners[4];
        // Below 0.01 radians, about 0.57 degrees, the turn is ignored and the sine and cosine are
        // saved. A size of 20 at (100, 50) gives h = 10 and corners from (90, 40) to (110, 60).
        if (std::fabs(r) < 0.01f) {
            corners[0] = {x - h, y - h};
            corners[1] = {x - h, y + h};
            corners[2] = {x + h, y + h};
            corners[3] = {x + h, y - h};
        } else {
            const Vector2 p{x, y};
            const Vector2 right = Vector2{std::cos(r), std::sin(r)} * h;
            const Vector2 up = Vector2{std::cos(r + engine::Mathf::PI / 2), std::sin(r + engine::Mathf::PI / 2)} * h;
            corners[0] = p - right - up;
            corners[1] = p - right + up;
            corners[2] = p + right + up;
            corners[3] = p + right - up;
        }
        // Listed in the order of the corners: left-bottom, left-top, right-top, right-bottom.
        // Changing one order alone would twist the image.
        const Vector4 uvs[4] = {{uv.x, uv.y, 0, 0}, {uv.x, uv.w, 0, 0}, {uv.z, uv.w, 0, 0}, {uv.z, uv.y, 0, 0}};
        for (int c = 0; c < 4; ++c) {
            engine::UIVertex& v = _quad[c];
            v = engine::UIVertex{};
            v.position = {corners[c].x, corners[c].y, 0};
            v.color = color;
            v.uv0 = uvs[c];
        }
        vh.AddUIVertexQuad(_quad);
    }
}

// ---- CParticleScale

void CParticleScale::ResetParticleSystem() {
    // The scale is multiplied into the values in place and nothing records it, so each call
    // applies it again: at 0.5 a trail width of 4 becomes 2, then 1.
    engine::GameObject* go = GetGameObject();
    const float scale = UIRoot::StandardScale();
    _particleSystem = go->GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = _particleSystem.Get()) {
        engine::ParticleSystem::MainModule& main = system->main();
        main.startSize.curveMultiplier *= scale;
        main.startSize.constant *= scale;
        main.startSize.constantMin *= scale;
        main.startSpeed.curveMultiplier *= scale;
        main.startSpeed.constant *= scale;
        main.startSpeed.constantMax *= scale;
        main.startSpeed.constantMin *= scale;
        system->shape().scale = system->shape().scale * scale;
    }
    trail = go->GetComponent<engine::TrailRenderer>();
    if (engine::TrailRenderer* t = trail.Get()) {
        t->startWidth *= scale;
        t->endWidth *= scale;
    }
}
