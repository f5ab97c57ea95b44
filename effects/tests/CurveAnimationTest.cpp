/*
 * Checks how curve channels drive scale, position, rotation, materials, mesh colours and UV speed.
 * A part is built inactive, its channels are filled in, the clock is brought to a known time and
 * the object is enabled; that captures the starting values, which the curve is then applied to on
 * each step. Times are mostly sums of halves, quarters and eighths, which floats hold exactly, so
 * many results can be compared for equality. The first two tests look at the channel data alone,
 * without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Effect/Base/QYCurveAnimation.h"
#include "effects/Effect/Base/QYCurveInfo.h"
#include "effects/Effect/QYUVAnimation.h"
#include "effects/tests/EffectTestSupport.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Mesh.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace {

using APPLY_TYPE = QYCurveInfo::APPLY_TYPE;
using engine::Color;
using engine::Vector3;
using engine::Vector4;
using CurveAnimation = effecttest::EffectWorld;

// Switches in the order of a channel's value names: X, Y, Z and then World, which is off here, so
// position and rotation work in local space.
const std::vector<bool> kXYZ{true, true, true, false};

// Puts a bar after each name, so empty names still show: "X|Y||" is X, Y and one empty name.
std::string Joined(const QYCurveInfo& info) {
    std::string all;
    for (std::string_view name : info.GetValueName()) all += std::string(name) + "|";
    return all;
}

TEST(CurveInfo, ValueCountsAndNamesPerType) {
    struct Case {
        APPLY_TYPE type;
        int32_t count;
        const char* names;
    };
    // The name list can be longer than the value count: NONE has no values but three empty names,
    // and TEXTUREUV has two values and three names. Code that walks the names must not take their
    // number for the count.
    const Case cases[] = {
        {APPLY_TYPE::NONE, 0, "|||"},
        {APPLY_TYPE::POSITION, 4, "X|Y|Z|World|"},
        {APPLY_TYPE::ROTATION, 4, "X|Y|Z|World|"},
        {APPLY_TYPE::SCALE, 3, "X|Y|Z|"},
        {APPLY_TYPE::MATERIAL_COLOR, 4, "R|G|B|A|"},
        {APPLY_TYPE::TEXTUREUV, 2, "X|Y||"},
        {APPLY_TYPE::MESH_COLOR, 4, "X|Y|Z|World|"},
        {APPLY_TYPE::MAT_PROPERTY, 0, "|||"},
        {APPLY_TYPE::MAT_TILING, 4, "TX|TY|OX|OY|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        QYCurveInfo info;
        info.applyType = c.type;
        EXPECT_EQ(info.GetValueCount(), c.count);
        EXPECT_EQ(Joined(info), c.names);
    }
}

TEST(CurveInfo, DefaultValueScaleReplacesOnlyAnUntouchedScale) {
    struct Case {
        APPLY_TYPE type;
        float before;
        float after;
    };
    // A scale of 0, 1, 10 or 360 counts as untouched, being unset or some type's default, and is
    // replaced: 360 left over from a rotation becomes 10 for TEXTUREUV. The 2 in the third case
    // was chosen by hand and stays. The two colour types have no default of their own, so even 360
    // and 0 are left alone.
    const Case cases[] = {
        {APPLY_TYPE::ROTATION, 1, 360},     {APPLY_TYPE::TEXTUREUV, 360, 10},   {APPLY_TYPE::ROTATION, 2, 2},
        {APPLY_TYPE::POSITION, 360, 1},     {APPLY_TYPE::MAT_TILING, 0, 1},     {APPLY_TYPE::SCALE, 10, 1},
        {APPLY_TYPE::MESH_COLOR, 360, 360}, {APPLY_TYPE::MATERIAL_COLOR, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        QYCurveInfo info;
        info.applyType = c.type;
        info.valueScale = c.before;
        info.SetDefaultValueScale();
        EXPECT_EQ(info.valueScale, c.after);
    }
}

TEST_F(CurveAnimation, AnAddedChannelIsALineAndACloneOwnsItsCurve) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::SCALE, kXYZ);
    QYCurveInfo& added = part->m_curveInfos[0];
    // A new channel's curve runs straight from (0, 0) to (1, 1), so its value equals its time.
    EXPECT_EQ(added.aniCurve.Evaluate(0.25f), 0.25f);
    EXPECT_EQ(added.toColor, Color(1, 1, 1, 0));
    EXPECT_EQ(added.fromColor, Color::White());
    added.aniCurve.postWrapMode = engine::WrapMode::PingPong;
    // Not zero, so that the check on the clone can tell a reset value from a copied one.
    added.originalValue = {1, 2, 3, 4};

    QYCurveInfo clone = added.GetClone();
    EXPECT_EQ(clone.aniCurve.Length(), 2);
    EXPECT_EQ(clone.aniCurve.postWrapMode, engine::WrapMode::PingPong);
    EXPECT_EQ(clone.applyOption, kXYZ);
    EXPECT_EQ(clone.originalValue, Vector4::Zero()) << "captured values belong to the running part";
    // Raises the clone's end key from 1 to 5; a shared curve would then read 5 in the original
    // too.
    clone.aniCurve.MoveKey(1, engine::Keyframe(1, 5));
    EXPECT_EQ(added.aniCurve.Evaluate(1), 1) << "the clone's curve is its own";

    // The reference taken above points into this list and must not be used after the clear.
    part->ClearCurveInfo();
    EXPECT_TRUE(part->m_curveInfos.empty());
}

TEST_F(CurveAnimation, ScaleGrowsWithTheCurveAndIsRestoredWhenTheEffectEnds) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::SCALE, kXYZ);
    part->durationTime = 0.5f;
    engine::Transform* t = part->GetTransform();
    t->SetLocalScale({2, 2, 2});
    StepTo(1.0f, 0.125f);
    part->GetGameObject()->SetActive(true);
    // The captured scale of 2 is multiplied by 1 + curve. Over a duration of 0.5 s a step of 0.125
    // s is a quarter of the curve: 2 x 1.25 = 2.5, up to 2 x 2 = 4 at its end.
    for (float expected : {2.5f, 3.0f, 3.5f, 4.0f}) {
        h.Step(0.125f);
        EXPECT_EQ(t->LocalScale(), Vector3(expected, expected, expected)) << "at " << Now();
    }
    // The step before landed exactly on the end and still showed the full scale. This one goes
    // past it, so the effect switches its object off and puts the captured scale back.
    h.Step(0.125f);
    EXPECT_EQ(Now(), 1.625f);
    EXPECT_FALSE(part->GetGameObject()->ActiveSelf());
    EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(CurveAnimation, ALoopEndsOnlyWhenItsScaledTimePassesOneWithAutoDestruct) {
    struct Case {
        const char* name;
        float timeScale;
        bool autoDestruct;
        float endsAfter;    // seconds after the enable; 0: still playing after 4 s
        float scaleAt0375;  // captured scale 2, so 2 x (1 + curve)
    };
    // The scaled time s is elapsed / 0.5 x time scale. At 0.375 s that is 0.75 for time scale 1
    // and 1.5 for time scale 2. At time scale 1 the loop starts over before s passes 1, so auto
    // destruct does not end it.
    const Case cases[] = {
        {"time scale 1", 1, true, 0, 2 * (1 + 0.75f)},
        {"time scale 2, auto destruct", 2, true, 0.375f, 2},
        // Without the end, the curve is read past 1 (here a line to (2, 2)).
        {"time scale 2, no auto destruct", 2, false, 0, 2 * (1 + 1.5f)},
    };
    StepTo(1.0f, 0.125f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QYCurveAnimation* part = CurvePart(APPLY_TYPE::SCALE, kXYZ);
        part->durationTime = 0.5f;
        part->isLoop = true;
        part->autoDestruct = c.autoDestruct;
        part->m_timeScale = c.timeScale;
        // Longer than the default line, so that reading at s = 1.5 gives 1.5 and not a value held
        // at the end key.
        part->m_curveInfos[0].aniCurve = engine::AnimationCurve::Linear(0, 0, 2, 2);
        part->GetTransform()->SetLocalScale({2, 2, 2});
        engine::GameObject* go = part->GetGameObject();
        go->SetActive(true);
        // The clock runs on from case to case, so the end is measured from this enable.
        const float start = Now();
        h.Step(0.125f, 2);
        EXPECT_TRUE(go->ActiveSelf()) << "s = 1 does not end it";
        h.Step(0.125f);
        EXPECT_EQ(part->GetTransform()->LocalScale().x, c.scaleAt0375);
        if (c.endsAfter > 0) {
            EXPECT_FALSE(go->ActiveSelf());
            EXPECT_EQ(Now() - start, c.endsAfter);
        } else {
            // With the three steps above, 32 steps of 0.125 s make the 4 s.
            h.Step(0.125f, 29);
            EXPECT_TRUE(go->ActiveSelf());
        }
        engine::GameObject::DestroyImmediate(go);
    }
}

TEST_F(CurveAnimation, PositionMovesByCurveChangesSoOtherScriptsMayMoveTheObject) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::POSITION, {true, false, false, false});
    part->durationTime = 1;
    engine::Transform* t = part->GetTransform();
    t->SetLocalPosition({1, 2, 3});
    StepTo(1.0f, 0.25f);
    part->GetGameObject()->SetActive(true);
    h.Step(0.25f);
    // The curve went from 0 to 0.25, and that difference is added to the position.
    EXPECT_EQ(t->LocalPosition(), Vector3(1.25f, 2, 3));
    t->SetLocalPosition({11.25f, 7, 3});  // another script moves the object
    h.Step(0.25f);
    // Another 0.25 on top of wherever the object is now. Writing start plus curve would give 1.5
    // and undo the other script's move.
    EXPECT_EQ(t->LocalPosition(), Vector3(11.5f, 7, 3));
}

TEST_F(CurveAnimation, WorldRotationTurnsByTheCurveInDegrees) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::ROTATION, {false, true, false, true});
    part->durationTime = 1;
    part->m_curveInfos[0].valueScale = 360;
    engine::GameObject* parent = Inactive("Parent");
    parent->GetTransform()->SetEulerAngles({0, 30, 0});
    part->GetTransform()->SetParent(parent->GetTransform(), false);
    parent->SetActive(true);
    StepTo(1.0f, 0.25f);
    part->GetGameObject()->SetActive(true);
    h.Step(0.25f);
    // A quarter of the curve times 360 is a turn of 90 degrees. Added to the parent's 30 it makes
    // 120 in the world, and stays 90 relative to the parent.
    EXPECT_NEAR(part->GetTransform()->EulerAngles().y, 120, 1e-3);
    EXPECT_NEAR(part->GetTransform()->LocalEulerAngles().y, 90, 1e-3);
}

TEST_F(CurveAnimation, WithoutARendererNothingIsCapturedUntilReInit) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::POSITION, kXYZ, false);
    engine::Transform* t = part->GetTransform();
    t->SetLocalPosition({3, 4, 5});
    part->GetGameObject()->SetActive(true);
    EXPECT_EQ(part->m_curveInfos[0].originalValue, Vector4::Zero());
    EXPECT_EQ(t->LocalPosition(), Vector3::Zero()) << "the enable writes back the zeros it holds";

    // ReInit captures even without a renderer, unlike the enable above, and ToReset later writes
    // those captured values back.
    t->SetLocalPosition({3, 4, 5});
    part->ReInit();
    EXPECT_EQ(part->m_curveInfos[0].originalValue, Vector4(3, 4, 5, 0));
    t->SetLocalPosition({9, 9, 9});
    part->ToReset();
    EXPECT_EQ(t->LocalPosition(), Vector3(3, 4, 5));
}

TEST_F(CurveAnimation, MaterialChannelsWriteTheBlockFromTheRenderersOwnValues) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::MATERIAL_COLOR, {true, false, false, true});
    part->durationTime = 1;
    auto* renderer = part->GetGameObject()->GetComponent<engine::MeshRenderer>();
    renderer->SharedMaterial()->SetColor("_TintColor", Color::White());
    renderer->SharedMaterial()->SetFloat("_Strength", 1);
    // The block's values differ from the material's on purpose, which shows where the capture
    // reads from: the block wins over the material.
    engine::MaterialPropertyBlock authored;
    authored.SetColor("_TintColor", {0.2f, 0.4f, 0.6f, 0.8f});
    authored.SetFloat("_Strength", 2);
    renderer->SetPropertyBlock(authored);
    part->m_curveInfos[0].matPropertyName = "_TintColor";
    // AddCurveInfo returns the new channel's index; the reference is taken through it once the
    // channel exists.
    QYCurveInfo& strength = part->m_curveInfos[static_cast<size_t>(part->AddCurveInfo())];
    strength.enabled = true;
    strength.applyType = APPLY_TYPE::MAT_PROPERTY;
    strength.matPropertyName = "_Strength";

    StepTo(1.0f, 0.5f);
    part->GetGameObject()->SetActive(true);
    h.Step(0.5f);
    engine::MaterialPropertyBlock shown;
    renderer->GetPropertyBlock(shown);
    const Color tint = shown.GetColor("_TintColor");
    // Halfway from the captured colour to the channel's toColor of (1, 1, 1, 0): red goes from 0.2
    // to 0.6 and alpha from 0.8 to 0.4. Starting from the material's white, red would have stayed
    // 1.
    EXPECT_FLOAT_EQ(tint.r, 0.6f);
    EXPECT_FLOAT_EQ(tint.g, 0.4f) << "a switched-off channel keeps its captured value";
    EXPECT_FLOAT_EQ(tint.b, 0.6f);
    EXPECT_FLOAT_EQ(tint.a, 0.4f);
    // 2 from the block x 0.5. The material's own 1 would have given 0.5.
    EXPECT_FLOAT_EQ(shown.GetFloat("_Strength"), 1) << "the captured value times the curve";
}

TEST_F(CurveAnimation, MeshColourGoesOnTheObjectsOwnMeshCopy) {
    // The empty options and the missing renderer do not matter to this type: it blends whole
    // colours and needs a mesh filter alone.
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::MESH_COLOR, {}, false);
    part->durationTime = 1;
    part->m_curveInfos[0].fromColor = Color::Red();
    part->m_curveInfos[0].toColor = Color::Blue();
    auto shared = engine::Mesh::Create();
    shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto* filter = part->GetGameObject()->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(shared.get());

    StepTo(1.0f, 0.5f);
    part->GetGameObject()->SetActive(true);
    // The enable has already filled the colours with fromColor, before a first step.
    ASSERT_EQ(filter->GetMesh()->Colors().size(), 3u) << "a mesh without colours gets one per vertex";
    EXPECT_EQ(filter->GetMesh()->Colors()[2], Color::Red());
    h.Step(0.5f);
    // Halfway from red to blue, with both opaque.
    EXPECT_EQ(filter->GetMesh()->Colors()[0], Color(0.5f, 0, 0.5f, 1));
    EXPECT_TRUE(shared->Colors().empty()) << "the shared mesh is left alone";
}

TEST_F(CurveAnimation, UvSpeedTracksTheCurveAndTilingGoesOnTheSharedMaterial) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::TEXTUREUV, {true, false, false, false});
    part->durationTime = 1;
    part->m_curveInfos[0].valueScale = 10;
    auto* uv = part->GetGameObject()->AddComponent<QYUVAnimation>();
    uv->speed = {0.5f, 0.25f};
    QYCurveInfo& tiling = part->m_curveInfos[static_cast<size_t>(part->AddCurveInfo())];
    tiling.enabled = true;
    tiling.applyType = QYCurveInfo::APPLY_TYPE::MAT_TILING;
    // In the order TX, TY, OX, OY: the x tiling and the y offset follow the curve, and the other
    // two keep their captured values.
    tiling.applyOption = {true, false, false, true};
    tiling.matPropertyName = "_MainTex";
    engine::Material* shared = part->GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    shared->SetTextureScale("_MainTex", {2, 3});
    shared->SetTextureOffset("_MainTex", {0.5f, 0.5f});

    StepTo(1.0f, 0.5f);
    part->GetGameObject()->SetActive(true);
    EXPECT_EQ(uv->speed, engine::Vector2(0.5f, 0.25f)) << "the enable writes the captured speed back";
    h.Step(0.5f);
    // The curve sets the speed instead of adding to it: 0.5 x 10 = 5, whatever x was before. The
    // switched-off y keeps its 0.25.
    EXPECT_EQ(uv->speed, engine::Vector2(5, 0.25f));
    // Captured value times curve, as for a float property: tiling 2 x 0.5 = 1 and, below, offset
    // 0.5 x 0.5 = 0.25.
    EXPECT_EQ(shared->GetTextureScale("_MainTex"), engine::Vector2(1, 3));
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), engine::Vector2(0.5f, 0.25f));
}

TEST_F(CurveAnimation, TheDelayIsRealTimeAndOnlyTheCurveTimeIsScaled) {
    QYCurveAnimation* part = CurvePart(APPLY_TYPE::SCALE, kXYZ);
    part->durationTime = 1;
    part->delayTime = 0.5f;
    part->m_timeScale = 2;
    StepTo(1.0f, 0.25f);
    part->GetGameObject()->SetActive(true);
    h.Step(0.25f, 2);
    // 0.5 s have passed, which is the delay itself. If the time scale of 2 applied to the delay,
    // it would have been over after 0.25 s.
    EXPECT_EQ(part->GetTransform()->LocalScale().x, 1) << "still waiting";
    h.Step(0.25f);
    // 0.25 s past the delay, times 2, reads the curve at 0.5, so the scale is 1 x (1 + 0.5).
    EXPECT_EQ(part->GetTransform()->LocalScale().x, 1.5f);
}

}  // namespace
