/*
 * Moves a texture offset on a little each frame and writes it to the renderer's own material.
 * OnEnable sets the tiling, the starting offset and the start time; Update adds to that offset,
 * and both do nothing when OwnMaterial gives null.
 */
#include "effects/Effect/QYUVAnimation.h"

#include <cmath>

#include "engine/assets/Material.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {

// The remainder keeps the sign of the offset, so a negative speed scrolls through negative
// offsets and the values never leave (-1, 1) however long the effect runs.
engine::Vector2 Wrap(engine::Vector2 offset) { return {std::fmod(offset.x, 1.0f), std::fmod(offset.y, 1.0f)}; }

}  // namespace

void QYUVAnimation::Awake() { m_renderer = GetGameObject()->GetComponent<engine::Renderer>(); }

engine::Material* QYUVAnimation::OwnMaterial() {
    engine::Renderer* renderer = m_renderer.Get();
    if (!renderer) return nullptr;
    // The shared material is checked first, so GetMaterial is called only when there is a texture
    // to scroll.
    const engine::Material* shared = renderer->SharedMaterial();
    if (!shared || !shared->MainTexture()) return nullptr;
    return renderer->GetMaterial();
}

void QYUVAnimation::OnEnable() {
    engine::Material* material = OwnMaterial();
    if (!material) return;
    m_startTime = GetEngineTime();
    // A tiling of 1 adds a whole turn that wraps away, but 1.5 with matOffset 0.25 gives 1.75 and
    // starts at 0.75.
    m_offset = Wrap(matOffset + matTiling);
    material->SetMainTextureScale(matTiling);
    material->SetMainTextureOffset(m_offset);
}

void QYUVAnimation::Update() {
    engine::Material* material = OwnMaterial();
    if (!material) return;
    m_offset = Wrap(m_offset + speed * (engine::Time::DeltaTime() * m_timeScale));
    material->SetMainTextureOffset(m_offset);
    if (durationTime != 0 && autoDestruct && GetEngineTime() - m_startTime >= durationTime / m_timeScale) {
        // Reset has to come first: after the deactivation it would switch the object on again.
        Reset();
        GetGameObject()->SetActive(false);
    }
}

void QYUVAnimation::Reset() {
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
}
