// One frame of 500 spring-bone chains of 16 bones on one character: through the stream job's graph
// evaluation, as chain components over transforms, and as a hand-written loop of the same math over
// plain arrays (the pose read top down, a Verlet step, the rest constraints, the bones turned and
// placed back into the arrays). Both engine sides step a whole engine frame; the heap allocations
// made per frame are counted (the target is none).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/SummaryReporter.h"
#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneJob.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The hand loop's arrays and the character's grid both take their size from these counts, but the
// labels in main spell out 500 and 16 as text, so a change here has to be made there too.
constexpr int kChains = 500;
constexpr int kBones = 16;
constexpr float kFrame = 1.0f / 60;
constexpr float kBoneLength = 0.1f;
// Both vectors are added straight to a particle's position in the hand loop with no time factor,
// so they are distances per step, not accelerations.
const Vector3 kForce{0.0005f, 0, 0.0002f};
const Vector3 kGravity{0, -0.001f, 0};

// A character with the chains hanging from a grid under it, a little turned so gravity works.
struct Character {
    // Members are initialised in declaration order: the engine is up before the body is created,
    // and the body exists before the animator is added to it. Keep this order.
    engine::Engine engine;
    engine::GameObject* body = engine::GameObject::Create("Character");
    engine::Animator* animator = body->AddComponent<engine::Animator>();
    std::vector<Transform*> roots;

    Character() {
        for (int c = 0; c < kChains; ++c) {
            Transform* above = body->GetTransform();
            for (int b = 0; b < kBones; ++b) {
                Transform* t = engine::GameObject::Create("Bone" + std::to_string(b))->GetTransform();
                t->SetParent(above, false);
                // Roots fill a grid 25 wide, so chain 27 starts at (2, 2, 1). Later bones sit one
                // bone length below their parent.
                t->SetLocalPosition(b == 0 ? Vector3(static_cast<float>(c % 25), 2, static_cast<float>(c / 25))
                                           : Vector3(0, -kBoneLength, 0));
                // All turns are about z and add up down the chain: 20 degrees at the root, 20 + 15
                // * 2 = 50 at the last bone.
                t->SetLocalRotation(Quaternion::Euler(0, 0, b == 0 ? 20.0f : 2.0f));
                if (b == 0) roots.push_back(t);
                above = t;
            }
        }
    }
};

// Items are chains, not frames. The allocation count is averaged over the iterations, so a single
// stray allocation in a long run shows as a small fraction, not as zero.
void CountFrames(benchmark::State& state, size_t allocations) {
    state.SetItemsProcessed(state.iterations() * kChains);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Attaches the simulation under test to each chain root through setup, then warms up and times
// whole engine steps. Setup runs once per root, before the first step.
template <class Setup>
void RunFrames(benchmark::State& state, Character& character, Setup&& setup) {
    for (Transform* root : character.roots) setup(root);
    for (int i = 0; i < 10; ++i) character.engine.Step(kFrame);  // started, swinging, every capacity grown
    // Read after the warm-up, so building the scene and growing the buffers stay out of the count.
    // The difference is taken before CountFrames runs, so its own counter entry is not counted
    // either.
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) character.engine.Step(kFrame);
    CountFrames(state, vesk::bench::Allocations() - before);
}

void BM_JobGraph(benchmark::State& state) {
    Character character;
    RunFrames(state, character, [&](Transform* root) {
        auto* job = root->GetGameObject()->AddComponent<SpringBoneJob>();
        // The job is switched off while its fields are filled, so the enabling below happens with
        // root, animator and forces already in place.
        job->SetEnabled(false);
        job->m_Root = root;
        job->m_Animator = character.animator;
        job->m_Force = kForce;
        job->m_Gravity = kGravity;
        job->SetEnabled(true);
    });
}

void BM_Components(benchmark::State& state) {
    Character character;
    RunFrames(state, character, [](Transform* root) {
        auto* chain = root->GetGameObject()->AddComponent<SpringBone>();
        chain->m_Root = root;
        chain->m_UpdateRate = 0;  // one step a frame, as the job steps
        chain->m_Force = kForce;
        chain->m_Gravity = kGravity;
    });
}

// The job's frame written out over arrays: each chain's pose read top down from its local values,
// the step, the constraints and the write-back into the arrays, with no engine in between.
void BM_HandLoop(benchmark::State& state) {
    // Everything a chain needs lies in fixed arrays inside the struct, so a frame allocates
    // nothing. The particle positions and rootPrePos carry over between frames, the world pose is
    // rebuilt in each one, and the out arrays are written but not read back.
    struct Chain {
        Vector3 base;
        Vector3 localPosition[kBones];
        Quaternion localRotation[kBones];
        Vector3 position[kBones], prePosition[kBones];
        Vector3 worldPosition[kBones];
        Quaternion worldRotation[kBones];
        Vector3 outPosition[kBones];
        Quaternion outRotation[kBones];
        Vector3 localGravity;
        Vector3 rootPrePos;
    };
    const float damping = 0.1f, elasticity = 0.1f, stiffness = 0.1f, inert = 0;
    std::vector<Chain> chains(kChains);
    for (int c = 0; c < kChains; ++c) {
        Chain& ch = chains[static_cast<size_t>(c)];
        ch.base = {static_cast<float>(c % 25), 2, static_cast<float>(c / 25)};
        Vector3 at = ch.base;
        Quaternion turn = Quaternion::Identity();
        for (int b = 0; b < kBones; ++b) {
            // The root's place is held in base, so its local offset is zero here.
            ch.localPosition[b] = b == 0 ? Vector3::Zero() : Vector3(0, -kBoneLength, 0);
            ch.localRotation[b] = Quaternion::Euler(0, 0, b == 0 ? 20.0f : 2.0f);
            // The offset is turned by the parents' rotation, so this must come before the bone's
            // own rotation is multiplied in.
            at = at + turn * ch.localPosition[b];
            turn = turn * ch.localRotation[b];
            // Equal current and previous positions mean the particles start with no velocity.
            ch.position[b] = ch.prePosition[b] = at;
        }
        // Gravity as seen from the root at rest. The step turns it back by the root's current
        // rotation to find how much of it the rest pose already accounts for.
        ch.localGravity = Quaternion::Inverse(ch.localRotation[0]) * kGravity;
        ch.rootPrePos = ch.base;
    }
    const auto frame = [&] {
        for (Chain& ch : chains) {
            // The pose, top down.
            ch.worldPosition[0] = ch.base;
            ch.worldRotation[0] = ch.localRotation[0];
            for (int b = 1; b < kBones; ++b) {
                ch.worldPosition[b] = ch.worldPosition[b - 1] + ch.worldRotation[b - 1] * ch.localPosition[b];
                ch.worldRotation[b] = ch.worldRotation[b - 1] * ch.localRotation[b];
            }
            const Vector3 objectMove = ch.worldPosition[0] - ch.rootPrePos;
            ch.rootPrePos = ch.worldPosition[0];
            // The step.
            const Vector3 g = kGravity.Normalized();
            const Vector3 rootGravity = ch.worldRotation[0] * ch.localGravity;
            // Only gravity beyond the rest pose's share acts. This root keeps its rest rotation,
            // so the share is all of gravity and, apart from rounding, kForce is what remains.
            const Vector3 force = kGravity - g * std::max(Vector3::Dot(rootGravity, g), 0.0f) + kForce;
            // The root particle is pinned to the pose; the loops start at bone 1 and hang the rest
            // from it.
            ch.prePosition[0] = ch.position[0];
            ch.position[0] = ch.worldPosition[0];
            for (int b = 1; b < kBones; ++b) {
                // Velocity is implied by the last two positions, so it must be read before
                // prePosition is overwritten. With damping 0.1, nine tenths of it carries over.
                const Vector3 v = ch.position[b] - ch.prePosition[b];
                ch.prePosition[b] = ch.position[b] + objectMove * inert;
                ch.position[b] += v * (1 - damping) + force + objectMove * inert;
            }
            // The constraints.
            for (int b = 1; b < kBones; ++b) {
                const float restLength = (ch.worldPosition[b - 1] - ch.worldPosition[b]).Magnitude();
                // Where the pose would put this bone seen from its parent's particle. The parent
                // has already been solved in this pass, so the loop must run from the top down.
                const Vector3 rest = ch.position[b - 1] + ch.worldRotation[b - 1] * ch.localPosition[b];
                Vector3& p = ch.position[b];
                p += (rest - p) * elasticity;
                const Vector3 d = rest - p;
                const float len = d.Magnitude();
                // Stiffness limits how far a particle may stray from rest: 0.1 * 0.9 * 2 = 0.18
                // here. One 0.27 away is moved by a third of the gap, back to 0.18.
                const float maxLen = restLength * (1 - stiffness) * 2;
                if (len > maxLen) p += d * ((len - maxLen) / len);
                const Vector3 dd = ch.position[b - 1] - p;
                const float l = dd.Magnitude();
                // Last, the bone gets its length back: at 0.12 from the parent it moves 0.02
                // closer, at 0.08 it is pushed out. Coming last, this holds the length whatever
                // the pulls above did. Coinciding particles have no direction and would divide by
                // zero.
                if (l > 0) p += dd * ((l - restLength) / l);
            }
            // The bones turned to their particles and placed on them.
            Quaternion above = Quaternion::Identity();
            // Step b settles the rotation of bone b - 1, then rewrites worldRotation[b] so that
            // the next step starts from the turned parent. The constraints read the unturned pose,
            // so this loop has to follow them.
            for (int b = 1; b < kBones; ++b) {
                const Quaternion parent = ch.worldRotation[b - 1];
                const Quaternion turn =
                    Quaternion::FromToRotation(parent * ch.localPosition[b], ch.position[b] - ch.position[b - 1]);
                const Quaternion turned = turn * parent;
                // Back to a local rotation, relative to the turned bone above, or to identity for
                // the root. The last bone has no child to aim at, so its entry is not written.
                ch.outRotation[b - 1] = (Quaternion::Inverse(above) * turned).Normalized();
                ch.worldRotation[b] = turned * ch.localRotation[b];
                ch.outPosition[b] = Quaternion::Inverse(turned) * (ch.position[b] - ch.position[b - 1]);
                above = turned;
            }
        }
    };
    // The same ten warm-up frames as the engine sides get.
    for (int i = 0; i < 10; ++i) frame();
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        frame();
        // Nothing reads the out arrays, so the compiler must be made to treat their writes as
        // seen.
        benchmark::ClobberMemory();
    }
    CountFrames(state, vesk::bench::Allocations() - before);
}

}  // namespace

BENCHMARK(BM_JobGraph)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Components)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Both engine sides are set against the same hand loop. The benchmark names are passed as strings
// and must match the registered functions; the last number is the goal for the ratio.
int main(int argc, char** argv) {
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {vesk::bench::RatioLine("one frame of 500 chains of 16 bones", "stream job", "BM_JobGraph", "BM_HandLoop", 2),
         vesk::bench::RatioLine("one frame of 500 chains of 16 bones", "chain components", "BM_Components",
                                "BM_HandLoop", 3)});
}
