/*
 * Copies particles in and out of a stored list and notes Simulate calls without moving anything.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace engine {

int32_t ParticleSystem::GetParticles(std::span<Particle> out) const {
    // Bounded by both sides: a span of 10 with 3 live particles gets 3, and its other 7 elements
    // stay untouched.
    const size_t count = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), count, out.begin());
    return static_cast<int32_t>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative maxParticles is raised to 0 before the cast, which would otherwise turn it into a
    // huge limit.
    const size_t count = std::min(particles.size(), static_cast<size_t>(std::max(_main.maxParticles, 0)));
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    ++_simulateCount;
    _lastSimulate = {t, withChildren, restart, fixedTimeStep};
}

}  // namespace engine
