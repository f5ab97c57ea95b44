/*
 * Drives an object's transform, colours, material values and UV speed from a list of curve
 * channels. `Init` captures each channel's rest value, `Reset` writes it back and restarts the
 * clock, and `LateUpdate` turns the time since then into a curve position for `Animate`. The
 * channels share one property block, which is filled as they run and handed to the renderer once
 * at the end. `beforeValue` links the frames, but its meaning depends on the channel type: the
 * last curve value, the last target, or a fixed base to multiply. `Init` must therefore come
 * before `Reset`, and `Reset` before the first animated frame.
 */
#include "effects/Effect/Base/QYCurveAnimation.h"

#include <cmath>
#include <utility>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using APPLY_TYPE = QYCurveInfo::APPLY_TYPE;

// Option 3 selects world space for position and rotation, but the same switch means alpha for a
// material colour and the y offset for tiling.
constexpr int kWorldOption = 3;

Vector4 ToVector(const Vector3& v) { return Vector4(v, 0); }
Vector4 ToVector(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vector3 ToVector3(const Vector4& v) { return {v.x, v.y, v.z}; }
Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// The change of `v` since the last frame on each switched-on axis, remembered in `before`.
Vector3 AxisChange(QYCurveInfo& c, float v) {
    Vector3 change;
    for (int axis = 0; axis < 3; ++axis) {
        if (!c.Option(axis)) continue;
        // A curve going from 0.2 to 0.5 yields 0.3. An axis that is switched off yields 0 and
        // keeps its remembered value.
        change[axis] = v - c.beforeValue[axis];
        c.beforeValue[axis] = v;
    }
    return change;
}

}  // namespace

// Appends a channel with a straight 0 to 1 curve and returns its index. Growing the vector can
// move the entries, so hold the index rather than a reference.
int32_t QYCurveAnimation::AddCurveInfo() {
    QYCurveInfo info;
    info.aniCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    info.toColor = Color(1, 1, 1, 0);
    m_curveInfos.push_back(std::move(info));
    return static_cast<int32_t>(m_curveInfos.size()) - 1;
}

void QYCurveAnimation::Awake() {
    engine::GameObject* go = GetGameObject();
    if (!go->ActiveSelf()) go->SetActive(true);
    _renderer = go->GetComponent<engine::Renderer>();
    _meshFilter = go->GetComponent<engine::MeshFilter>();
    _particleSystem = go->GetComponent<engine::ParticleSystem>();
    _particleRenderer = _particleSystem ? go->GetComponent<engine::ParticleSystemRenderer>() : nullptr;
    if (!uvAnimation) uvAnimation = go->GetComponent<QYUVAnimation>();
    // Without a renderer nothing is captured until ReInit, and Reset writes the zeros it holds.
    if (engine::Renderer* renderer = _renderer.Get()) {
        _block.emplace();
        // The block starts from what the renderer already carries, because it is later written
        // back whole.
        renderer->GetPropertyBlock(*_block);
        // When a pooled effect runs `Awake` again, `m_isInit` is still set, so the rest values of
        // the first run survive.
        Init();
    }
}

engine::Material* QYCurveAnimation::SharedMaterial() const {
    const engine::Renderer* renderer = _renderer.Get();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

// The cache runs parallel to the channel list and resizes with it. Comparing the name catches a
// property renamed since the last lookup, and an id of 0 counts as not looked up yet.
int32_t QYCurveAnimation::PropertyId(size_t channel) {
    if (_propertyIds.size() != m_curveInfos.size()) _propertyIds.resize(m_curveInfos.size());
    PropertyIdCache& cache = _propertyIds[channel];
    const std::string& name = m_curveInfos[channel].matPropertyName;
    if (cache.id == 0 || cache.name != name) {
        cache.name = name;
        cache.id = engine::Shader::PropertyToID(name);
    }
    return cache.id;
}

// `ReInit` clears the flag and captures whatever the object shows at that moment, so calling it in
// mid-animation makes that pose the new rest state.
void QYCurveAnimation::Init() {
    if (m_isInit) return;
    m_isInit = true;
    engine::Transform* t = GetTransform();
    const engine::Material* shared = SharedMaterial();
    for (size_t i = 0; i < m_curveInfos.size(); ++i) {
        QYCurveInfo& c = m_curveInfos[i];
        if (!c.enabled) continue;
        const bool world = c.Option(kWorldOption);
        switch (c.applyType) {
            case APPLY_TYPE::POSITION:
                c.originalValue = ToVector(world ? t->Position() : t->LocalPosition());
                break;
            case APPLY_TYPE::ROTATION:
                c.originalValue = ToVector(world ? t->EulerAngles() : t->LocalEulerAngles());
                break;
            case APPLY_TYPE::SCALE:
                c.originalValue = ToVector(t->LocalScale());
                break;
            case APPLY_TYPE::MATERIAL_COLOR:
                // The material only tells whether the property exists; the value comes from the
                // block. If the check fails, the channel keeps the `originalValue` it had.
                if (shared && _block && shared->HasProperty(c.matPropertyName)) {
                    c.originalValue = ToVector(_block->GetColor(PropertyId(i)));
                }
                break;
            case APPLY_TYPE::MAT_PROPERTY:
                if (shared && _block && shared->HasProperty(c.matPropertyName)) {
                    c.originalValue = {_block->GetFloat(PropertyId(i)), 0, 0, 0};
                }
                break;
            case APPLY_TYPE::TEXTUREUV:
                if (const QYUVAnimation* uv = uvAnimation.Get()) c.originalValue = {uv->speed.x, uv->speed.y, 0, 0};
                break;
            case APPLY_TYPE::MAT_TILING:
                if (shared) {
                    const Vector2 scale = shared->GetTextureScale(c.matPropertyName);
                    const Vector2 offset = shared->GetTextureOffset(c.matPropertyName);
                    // Scale is packed into x and y, offset into z and w; `Reset` and `Animate`
                    // rely on this layout.
                    c.originalValue = {scale.x, scale.y, offset.x, offset.y};
                }
                break;
            case APPLY_TYPE::NONE:
            case APPLY_TYPE::MESH_COLOR:
                break;
        }
    }
}

void QYCurveAnimation::Reset() {
    if (m_curveInfos.empty()) return;
    m_startTime = GetEngineTime();
    engine::GameObject* go = GetGameObject();
    if (!go->ActiveSelf()) go->SetActive(true);
    engine::Transform* t = GetTransform();
    engine::Material* shared = SharedMaterial();
    bool blockWritten = false;
    for (size_t i = 0; i < m_curveInfos.size(); ++i) {
        QYCurveInfo& c = m_curveInfos[i];
        if (!c.enabled) continue;
        const Vector4& o = c.originalValue;
        const bool world = c.Option(kWorldOption);
        // This default suits scale, material values and tiling, which work from the rest value.
        // Position and rotation override it with zero below, since they remember the last curve
        // value instead.
        c.beforeValue = o;
        switch (c.applyType) {
            case APPLY_TYPE::POSITION:
                world ? t->SetPosition(ToVector3(o)) : t->SetLocalPosition(ToVector3(o));
                c.beforeValue = Vector4::Zero();
                break;
            case APPLY_TYPE::ROTATION:
                world ? t->SetEulerAngles(ToVector3(o)) : t->SetLocalEulerAngles(ToVector3(o));
                c.beforeValue = Vector4::Zero();
                break;
            case APPLY_TYPE::SCALE:
                t->SetLocalScale(ToVector3(o));
                break;
            case APPLY_TYPE::MATERIAL_COLOR:
                if (_block) {
                    _block->SetColor(PropertyId(i), ToColor(o));
                    blockWritten = true;
                }
                break;
            case APPLY_TYPE::TEXTUREUV:
                if (QYUVAnimation* uv = uvAnimation.Get()) uv->speed = {o.x, o.y};
                break;
            case APPLY_TYPE::MESH_COLOR:
                // Mesh colour has no captured rest value; its starting point is `fromColor`.
                ApplyMeshColor(c.fromColor);
                c.beforeValue = ToVector(c.fromColor);
                break;
            case APPLY_TYPE::MAT_PROPERTY:
                if (_block) {
                    _block->SetFloat(PropertyId(i), o.x);
                    blockWritten = true;
                }
                break;
            case APPLY_TYPE::MAT_TILING:
                if (shared) {
                    shared->SetTextureScale(c.matPropertyName, {o.x, o.y});
                    shared->SetTextureOffset(c.matPropertyName, {o.z, o.w});
                }
                break;
            case APPLY_TYPE::NONE:
                break;
        }
    }
    if (engine::Renderer* renderer = _renderer.Get(); renderer && blockWritten) renderer->SetPropertyBlock(*_block);
}

void QYCurveAnimation::LateUpdate() {
    const float now = GetEngineTime();
    if (delayTime > 0 && now < m_startTime + delayTime) return;
    float elapsed = now - m_startTime - delayTime;
    // Started at 10 with a delay of 1 and a duration of 2, time 14 gives 3 elapsed seconds: 0.5
    // when looping, 1.5 when not. With a duration of 0 the curve is read in plain seconds.
    if (durationTime != 0) elapsed = (isLoop ? std::fmod(elapsed, durationTime) : elapsed) / durationTime;
    // The delay is real time; only the normalised curve time runs at the part's scale.
    Animate(elapsed * m_timeScale);
}

void QYCurveAnimation::Animate(float s) {
    propertyBlockChanged = false;
    engine::Transform* t = GetTransform();
    for (size_t i = 0; i < m_curveInfos.size(); ++i) {
        QYCurveInfo& c = m_curveInfos[i];
        if (!c.enabled) continue;
        float v = c.aniCurve.Evaluate(s);
        // Both colour kinds are handled before `valueScale` is applied, so their curve value is
        // the blend factor itself.
        if (c.applyType == APPLY_TYPE::MESH_COLOR) {
            ApplyMeshColor(Color::Lerp(c.fromColor, c.toColor, v));
            continue;
        }
        if (c.applyType == APPLY_TYPE::MATERIAL_COLOR) {
            if (!_block) continue;
            const float k = engine::Mathf::Clamp01(v);
            const Vector4 to = ToVector(c.toColor);
            // Each frame blends afresh from the captured colour, so nothing accumulates: 0.2
            // toward 1 at a factor of 0.5 gives 0.6. Switched-off components keep their captured
            // value.
            Vector4 color = c.originalValue;
            for (int channel = 0; channel < 4; ++channel) {
                if (c.Option(channel)) color[channel] = engine::Mathf::LerpUnclamped(color[channel], to[channel], k);
            }
            _block->SetColor(PropertyId(i), ToColor(color));
            propertyBlockChanged = true;
            continue;
        }
        v *= c.valueScale;
        const bool world = c.Option(kWorldOption);
        switch (c.applyType) {
            case APPLY_TYPE::POSITION: {
                // Only this frame's change is added, so several channels, or other code moving the
                // same transform, can act together.
                const Vector3 change = AxisChange(c, v);
                world ? t->SetPosition(t->Position() + change) : t->SetLocalPosition(t->LocalPosition() + change);
                break;
            }
            case APPLY_TYPE::ROTATION: {
                // The Euler angles hold the degrees gained since the last frame, not the total,
                // and are composed onto the current rotation.
                const engine::Quaternion turn = engine::Quaternion::Euler(AxisChange(c, v));
                world ? t->SetRotation(t->Rotation() * turn) : t->SetLocalRotation(t->LocalRotation() * turn);
                break;
            }
            case APPLY_TYPE::SCALE: {
                Vector3 scale = t->LocalScale();
                for (int axis = 0; axis < 3; ++axis) {
                    if (!c.Option(axis)) continue;
                    // A curve value of 0 means the rest size: from a scale of 2, 0.5 gives 3 and
                    // -1 gives 0. Adding the difference lets two such channels at 0.5 reach 4
                    // together.
                    const float target = (v + 1) * c.originalValue[axis];
                    scale[axis] += target - c.beforeValue[axis];
                    c.beforeValue[axis] = target;
                }
                t->SetLocalScale(scale);
                break;
            }
            case APPLY_TYPE::TEXTUREUV:
                if (QYUVAnimation* uv = uvAnimation.Get()) {
                    for (int axis = 0; axis < 2; ++axis) {
                        if (!c.Option(axis)) continue;
                        // `Reset` puts the rest speed into both the speed and `beforeValue`, so
                        // the first step cancels it: with a rest speed of 2 and a curve value of
                        // 0.5, 2 + 0.5 - 2 leaves 0.5.
                        uv->speed[axis] += v - c.beforeValue[axis];
                        c.beforeValue[axis] = v;
                    }
                }
                break;
            case APPLY_TYPE::MAT_PROPERTY:
                if (_block) {
                    // `beforeValue` is not updated here; it stays the base set by `Reset`, so a
                    // base of 2 at a curve value of 0.5 gives 1 in any frame.
                    _block->SetFloat(PropertyId(i), c.beforeValue.x * v);
                    propertyBlockChanged = true;
                }
                break;
            case APPLY_TYPE::MAT_TILING:
                // On the shared material, as the content expects: every user of it sees the tiling.
                if (engine::Material* shared = SharedMaterial()) {
                    Vector2 scale = shared->GetTextureScale(c.matPropertyName);
                    Vector2 offset = shared->GetTextureOffset(c.matPropertyName);
                    // Tiling is likewise a product with the fixed base. Parts that are switched
                    // off are written back as just read from the material.
                    if (c.Option(0)) scale.x = c.beforeValue.x * v;
                    if (c.Option(1)) scale.y = c.beforeValue.y * v;
                    if (c.Option(2)) offset.x = c.beforeValue.z * v;
                    if (c.Option(3)) offset.y = c.beforeValue.w * v;
                    shared->SetTextureScale(c.matPropertyName, scale);
                    shared->SetTextureOffset(c.matPropertyName, offset);
                }
                break;
            case APPLY_TYPE::NONE:
            case APPLY_TYPE::MATERIAL_COLOR:
            case APPLY_TYPE::MESH_COLOR:
                break;
        }
    }
    // One copy into the renderer after all channels leaves it as a copy after each would.
    if (engine::Renderer* renderer = _renderer.Get(); renderer && propertyBlockChanged) {
        renderer->SetPropertyBlock(*_block);
    }
    // The position already includes `m_timeScale`, so at a scale of 2 a part ends after half its
    // duration. A looping part stays below 1 unless that scale is above 1.
    if (autoDestruct && durationTime != 0 && s > 1) {
        // `Reset` comes first because it switches an inactive object on again; in the other order
        // the finished effect would stay active.
        Reset();
        GetGameObject()->SetActive(false);
    }
}

// The mesh filter's mesh takes precedence and the particle renderer's is the fallback; with
// neither, the call does nothing. The whole mesh gets one colour.
void QYCurveAnimation::ApplyMeshColor(const Color& color) {
    engine::Mesh* mesh = nullptr;
    if (engine::MeshFilter* filter = _meshFilter.Get()) mesh = filter->GetMesh();
    if (!mesh) {
        if (const engine::ParticleSystemRenderer* particles = _particleRenderer.Get()) mesh = particles->GetMesh();
    }
    if (mesh) mesh->FillColors(color);
}
