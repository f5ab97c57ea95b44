#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A module value: one constant, a random pick between two constants, or a curve scaled by a
// multiplier (the curve's shape is the content's; code reads and scales the multiplier).
struct MinMaxCurve {
    enum class Mode { Constant = 0, Curve = 1, TwoConstants = 3 };
    Mode mode = Mode::Constant;
    float constant = 0;
    float curveMultiplier = 1;
    float constantMin = 0;
    float constantMax = 0;
    static MinMaxCurve Constant(float value) { return {Mode::Constant, value, 1}; }
    static MinMaxCurve Curve(float multiplier) { return {Mode::Curve, 0, multiplier}; }
    static MinMaxCurve TwoConstants(float min, float max) { return {Mode::TwoConstants, 0, 1, min, max}; }

    // What a module's "...Multiplier" setting reads and writes: the constant in constant mode,
    // the curve's multiplier otherwise.
    float Multiplier() const { return mode == Mode::Constant ? constant : curveMultiplier; }
    void SetMultiplier(float value) { (mode == Mode::Constant ? constant : curveMultiplier) = value; }
};

enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemScalingMode : int32_t { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemAnimationType : int32_t { WholeSheet = 0, SingleRow = 1 };

class ParticleSystem;

// One live particle as the system reports it. Rotation is in degrees about z.
struct Particle {
    Vector3 position;
    float rotation = 0;
    float startSize = 1;
    Color32 startColor{255, 255, 255, 255};
    float remainingLifetime = 1;
    float startLifetime = 1;
    // Nothing changes a particle over its life here, so its current size and colour are its start ones.
    float GetCurrentSize(const ParticleSystem&) const { return startSize; }
    Color32 GetCurrentColor(const ParticleSystem&) const { return startColor; }
};

// The headless particle system: its modules' settings are kept and read back; nothing is
// simulated. The live particles are whatever SetParticles gave it (a test's picture of a running
// effect), and Simulate calls are counted with the last one's arguments.
class ParticleSystem : public Component {
public:
    struct MainModule {
        MinMaxCurve startLifetime = MinMaxCurve::Constant(5);
        MinMaxCurve startSpeed = MinMaxCurve::Constant(5);
        MinMaxCurve startSize = MinMaxCurve::Constant(1);
        MinMaxCurve startRotation = MinMaxCurve::Constant(0);  // radians
        int32_t maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
        // How fast the system plays: 1 is its authored speed.
        float simulationSpeed = 1;
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve z;
        float zMultiplier() const { return z.Multiplier(); }
    };
    // The texture is a grid of frames, played over each particle's life `cycleCount` times.
    struct TextureSheetAnimationModule {
        bool enabled = false;
        int32_t numTilesX = 1;
        int32_t numTilesY = 1;
        ParticleSystemAnimationType animation = ParticleSystemAnimationType::WholeSheet;
        int32_t rowIndex = 0;  // SingleRow: the row played
        int32_t cycleCount = 1;
    };
    struct ShapeModule {
        bool enabled = true;
        Vector3 scale{1, 1, 1};
    };
    struct SimulateCall {
        float t = 0;
        bool withChildren = true;
        bool restart = true;
        bool fixedTimeStep = true;
    };

    MainModule& main() { return _main; }
    RotationOverLifetimeModule& rotationOverLifetime() { return _rotationOverLifetime; }
    TextureSheetAnimationModule& textureSheetAnimation() { return _textureSheetAnimation; }
    ShapeModule& shape() { return _shape; }

    // Copies the live particles into `out`; returns how many were copied.
    int32_t GetParticles(std::span<Particle> out) const;
    // Replaces the live particles; at most `maxParticles` are kept.
    void SetParticles(std::span<const Particle> particles);
    int32_t ParticleCount() const { return static_cast<int32_t>(_particles.size()); }

    // Counted; nothing moves.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    int32_t SimulateCount() const { return _simulateCount; }
    const SimulateCall& LastSimulate() const { return _lastSimulate; }

private:
    MainModule _main;
    RotationOverLifetimeModule _rotationOverLifetime;
    TextureSheetAnimationModule _textureSheetAnimation;
    ShapeModule _shape;
    std::vector<Particle> _particles;
    int32_t _simulateCount = 0;
    SimulateCall _lastSimulate;
};

// Draws a particle system; it is a separate component beside the system, and may be missing. Drawn
// as meshes, each particle shows `mesh`.
class ParticleSystemRenderer : public Renderer {
public:
    Mesh* GetMesh() const { return _mesh.Get(); }
    void SetMesh(Mesh* mesh) { _mesh = mesh; }

private:
    Ref<Mesh> _mesh;
};

}  // namespace engine
