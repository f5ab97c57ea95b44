#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/Effect/Base/QYCurveAnimation.h"
#include "effects/Effect/EffectPartScriptTypes.h"
#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

namespace effecttest {

// A running engine with the effect parts registered where Instantiate and the scripts look them up.
class EffectWorld : public ::testing::Test {
protected:
    EffectWorld() { RegisterEffectPartScriptTypes(engine::reflect::Registry::Global()); }

    float Now() { return h.GetEngine().Time(); }
    // Steps frames of `dt` until engine time reaches `time` (the times used are exact in binary).
    void StepTo(float time, float dt) {
        while (Now() < time - dt / 2) h.Step(dt);
    }

    // A material the test keeps alive; renderers hold theirs weakly, as assets are held.
    engine::Material* NewMaterial() {
        _materials.push_back(engine::Material::Create("Effects/Additive"));
        return _materials.back().get();
    }

    // An inactive object, so nothing wakes before the test has set every field.
    static engine::GameObject* Inactive(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        if (parent) go->GetTransform()->SetParent(parent, false);
        return go;
    }

    // A curve part with one enabled channel reading a line from (0, 0) to (1, 1), on an inactive
    // object with a mesh renderer (when asked) drawing a fresh material.
    QYCurveAnimation* CurvePart(QYCurveInfo::APPLY_TYPE type, std::vector<bool> options, bool withRenderer = true) {
        engine::GameObject* go = Inactive("Glow");
        if (withRenderer) go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(NewMaterial());
        auto* part = go->AddComponent<QYCurveAnimation>();
        QYCurveInfo& channel = part->m_curveInfos[static_cast<size_t>(part->AddCurveInfo())];
        channel.enabled = true;
        channel.applyType = type;
        channel.applyOption = std::move(options);
        return part;
    }

    engine::testing::Harness h;

private:
    std::vector<std::shared_ptr<engine::Material>> _materials;
};

}  // namespace effecttest
