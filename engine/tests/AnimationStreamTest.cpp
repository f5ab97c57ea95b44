/*
 * Runs a small animation job through a playable graph and checks what it reads from and writes to
 * an animator's transform hierarchy. The fixture builds a character with a three-joint arm, binds
 * two of the joints as stream handles and hands the job to the graph. A test then plays the graph
 * and steps the harness. Results come back through the job's arrays, whose copies share storage,
 * and through the real transforms. The last tests cover that sharing, the end of an array's life
 * and the report of arrays left undisposed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/anim/NativeArray.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::AnimationPlayableOutput;
using engine::AnimationScriptPlayable;
using engine::AnimationStream;
using engine::Animator;
using engine::GameObject;
using engine::LogType;
using engine::NativeArray;
using engine::PlayableGraph;
using engine::Quaternion;
using engine::Transform;
using engine::TransformStreamHandle;
using engine::Vector3;

// What a test job reads and does in one evaluation: handle 0 is turned by `turn` (world), handle 1's
// world position and rotation are read before and after, and each pass stamps the order it ran in.
struct TurnJob {
    NativeArray<TransformStreamHandle> handles;
    NativeArray<Vector3> seen;  // 0: child before, 1: child after
    NativeArray<Quaternion> seenRotation;
    // Slot 2 is the running counter for both callbacks, so one full evaluation raises it by two
    // and leaves 1 and 2 in the first two slots.
    NativeArray<int32_t> passes;  // root motion, animation: the call number each ran at
    Quaternion turn;

    void ProcessRootMotion(AnimationStream&) { passes[0] = ++passes[2]; }
    void ProcessAnimation(AnimationStream& stream) {
        passes[1] = ++passes[2];
        seen[0] = handles[1].GetPosition(stream);
        // The turn multiplies from the left, so it is applied about the world axes on top of the
        // rotation the arm already has in the stream.
        handles[0].SetRotation(stream, turn * handles[0].GetRotation(stream));
        seen[1] = handles[1].GetPosition(stream);
        seenRotation[0] = handles[1].GetRotation(stream);
    }
};

struct StreamWorld : ::testing::Test {
    // Members are built in declaration order, so the harness exists before the first GameObject is
    // created and outlives everything declared below it.
    engine::testing::Harness h;
    GameObject* character = GameObject::Create("Character");
    Animator* animator = character->AddComponent<Animator>();
    Transform* arm = Child("Arm", character->GetTransform(), {0, 1, 0});
    // World positions at rest are arm (10,1,0), elbow (11,1,0) and forearm (12,1,0), once SetUp
    // has moved the character to x = 10.
    Transform* forearm = Child("Forearm", Child("Elbow", arm, {1, 0, 0}), {1, 0, 0});
    TurnJob job{NativeArray<TransformStreamHandle>(2), NativeArray<Vector3>(2), NativeArray<Quaternion>(1),
                NativeArray<int32_t>(3), Quaternion::Euler(0, 0, 90)};
    PlayableGraph graph = PlayableGraph::Create("Test");

    static Transform* Child(const char* name, Transform* parent, Vector3 local) {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetParent(parent, false);
        t->SetLocalPosition(local);
        return t;
    }

    void SetUp() override {
        character->GetTransform()->SetPosition({10, 0, 0});
        // Handles are written into the array before the job is handed over, but a test may still
        // replace them later, because the array's copies share one block.
        job.handles[0] = engine::BindStreamTransform(*animator, *arm);
        job.handles[1] = engine::BindStreamTransform(*animator, *forearm);
        auto output = AnimationPlayableOutput::Create(graph, "output", animator);
        output.SetSourcePlayable(AnimationScriptPlayable::Create(graph, job));
    }
    void TearDown() override {
        // One test destroys the graph itself, hence the check. The graph goes before the arrays
        // because its job uses them, and the arrays need an explicit Dispose or they are reported
        // as leaked at quit.
        if (graph.IsValid()) graph.Destroy();
        job.handles.Dispose();
        job.seen.Dispose();
        job.seenRotation.Dispose();
        job.passes.Dispose();
    }
};

TEST_F(StreamWorld, TurningAParentInTheStreamCarriesItsChildrenAndReachesTheTransforms) {
    graph.Play();
    h.Step();
    // The forearm sits two along x from the arm, through an elbow the job never bound.
    EXPECT_EQ(job.seen[0], Vector3(12, 1, 0));
    // The offset (2,0,0) from the arm turns by 90 degrees into (0,2,0), and added to the arm at
    // (10,1,0) this gives (10,3,0). The job sees it within the same pass that wrote the rotation.
    EXPECT_EQ(job.seen[1], Vector3(10, 3, 0));
    EXPECT_EQ(job.seenRotation[0], Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(forearm->Position(), Vector3(10, 3, 0));
    EXPECT_EQ(job.passes[0], 1);
    EXPECT_EQ(job.passes[1], 2);
}

TEST_F(StreamWorld, EachEvaluationStartsFromThePoseNotFromItsOwnLastResult) {
    graph.Play();
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Euler(0, 0, 90)) << "turned once from the pose, not twice";
    // Set by other code, the value is the new pose.
    arm->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    h.Step();
    // 45 from the new pose plus the job's 90. The next step gives 135 again, where starting from
    // the written result would give 225.
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Euler(0, 0, 135));
    h.Step();
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Euler(0, 0, 135));
}

TEST_F(StreamWorld, WorldValuesFollowScaleAndAChangedHierarchy) {
    character->GetTransform()->SetLocalScale({2, 1, 1});
    graph.Play();
    h.Step();
    // Before the turn: (10,0,0) + scale (2,1,1) applied to (2,1,0).
    EXPECT_EQ(job.seen[0], Vector3(14, 1, 0));
    // Moved under another parent, the forearm is laid out again and read from there.
    Transform* other = Child("Other", character->GetTransform(), {0, -5, 0});
    // The forearm leaves the arm's branch, so the job's turn no longer moves it and both reads
    // agree. Its place is the character's (10,0,0) plus the scaled offset (0,-5,0) of the new
    // parent.
    forearm->SetParent(other, false);
    forearm->SetLocalPosition({0, 0, 0});
    arm->SetLocalRotation(Quaternion::Identity());
    h.Step();
    EXPECT_EQ(job.seen[0], Vector3(10, -5, 0));
    EXPECT_EQ(job.seen[1], Vector3(10, -5, 0));
}

TEST_F(StreamWorld, OnlyPlayingGraphsOnActiveEnabledAnimatorsEvaluate) {
    h.Step();
    EXPECT_EQ(job.passes[2], 0) << "not played";
    graph.Play();
    animator->SetEnabled(false);
    h.Step();
    EXPECT_EQ(job.passes[2], 0) << "animator disabled";
    animator->SetEnabled(true);
    character->SetActive(false);
    h.Step();
    EXPECT_EQ(job.passes[2], 0) << "animator inactive";
    character->SetActive(true);
    h.Step();
    // Two callbacks make one evaluation, so the steps taken while disabled or inactive were not
    // saved up and replayed.
    EXPECT_EQ(job.passes[2], 2);
    // A graph variable is a handle: destroying through one invalidates its copies, and using such
    // a copy throws.
    PlayableGraph copy = graph;
    graph.Destroy();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_THROW(copy.Play(), std::logic_error);
    h.Step();
    EXPECT_EQ(job.passes[2], 2);
}

TEST_F(StreamWorld, ForeignTransformsAndHandlesAreRefused) {
    Transform* outside = GameObject::Create("Outside")->GetTransform();
    EXPECT_THROW(engine::BindStreamTransform(*animator, *outside), std::invalid_argument);
    // A handle of another animator's stream fails the job, which is reported; nothing is written.
    Animator* second = outside->GetGameObject()->AddComponent<Animator>();
    // This reaches the job already inside the graph through the shared block, without building the
    // playable again.
    job.handles[0] = engine::BindStreamTransform(*second, *outside);
    graph.Play();
    h.Step();
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "not bound to"));
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Identity());
    // A bound transform destroyed reads as nothing and takes no writes.
    job.handles[0] = engine::BindStreamTransform(*animator, *arm);
    engine::Object::DestroyImmediate(forearm->GetGameObject());
    // Cleared so that the count below covers only the step with the destroyed forearm, not the
    // failure provoked above.
    h.Console().Clear();
    h.Step();
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
    EXPECT_EQ(job.seen[1], Vector3::Zero());
    // The dead handle does not stop the job, and the turn of the arm still goes through.
    EXPECT_EQ(arm->LocalRotation(), Quaternion::Euler(0, 0, 90));
}

TEST(NativeArrayTest, CopiesShareOneBlockThatDisposeEndsForAll) {
    engine::testing::Harness h;
    NativeArray<int32_t> a(3);
    EXPECT_EQ(a.Length(), 3);
    // Elements start at zero, which the pass counter of the job above relies on.
    EXPECT_EQ(a[2], 0);
    NativeArray<int32_t> b = a;
    b[1] = 7;
    EXPECT_EQ(a[1], 7);
    EXPECT_THROW(a[3], std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
    a.Dispose();
    EXPECT_FALSE(b.IsCreated());
    EXPECT_THROW(b[0], engine::ObjectDisposedError);
    EXPECT_THROW(b.Length(), engine::ObjectDisposedError);
    // Disposing is allowed once per block, not once per copy, and a default-made array counts as
    // having no block at all.
    EXPECT_THROW(b.Dispose(), engine::ObjectDisposedError);
    EXPECT_THROW(NativeArray<int32_t>().Length(), engine::ObjectDisposedError);
}

TEST(NativeArrayTest, ArraysNotDisposedAreReportedAtQuit) {
    engine::testing::Harness h;
    NativeArray<float> disposed(4);
    disposed.Dispose();
    { NativeArray<float> dropped(4); }
    // Left undisposed across the restart. Together with the dropped one, which leaving its scope
    // did not free, it makes the two in the message: the report counts arrays, not their elements.
    NativeArray<float> held(2);
    h.Restart();
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "Leak detected: 2 NativeArray"));
    // Disposing an array that was already reported does not throw, and the second restart does not
    // report it again.
    held.Dispose();  // after the report, nothing more is said
    h.Console().Clear();
    h.Restart();
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

}  // namespace
