#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "ui/Core/AnimationEventRegister.h"
#include "ui/Core/EventScriptTypes.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::AnimationClip;
using engine::MakeAsset;

struct AnimationEvents : uitest::UiWorld {
    std::shared_ptr<AnimationClip> open = MakeAsset<AnimationClip>("open", 0.3f);
    std::shared_ptr<AnimationClip> shut = MakeAsset<AnimationClip>("shut", 0.2f);
    std::shared_ptr<engine::RuntimeAnimatorController> controller =
        MakeAsset<engine::RuntimeAnimatorController>("Window", std::vector{open, shut});
    engine::GameObject* model = engine::GameObject::Create("Model");
    engine::Animator* animator = model->AddComponent<engine::Animator>();

    // Animation events find their handlers through the engine's registry.
    AnimationEvents() { Qy::RegisterEventScriptTypes(engine::reflect::Registry::Global()); }

    static std::vector<std::string> Names(const AnimationEventRegister& relay) {
        std::vector<std::string> names;
        for (const auto& clip : relay.AnimationClips) names.push_back(clip ? clip->Name() : "null");
        return names;
    }
};

TEST_F(AnimationEvents, TheClipsEventsByNameRaiseTheStartAndEndEvents) {
    animator->SetRuntimeAnimatorController(controller.get());
    auto* relay = model->AddComponent<AnimationEventRegister>();
    std::vector<std::string> heard;
    relay->OnAnimationStart.AddListener([&heard] { heard.push_back("start"); });
    relay->OnAnimationEnd.AddListener([&heard] { heard.push_back("end"); });

    EXPECT_EQ(animator->FireEvent("onAnimationStart"), 1);
    EXPECT_EQ(animator->FireEvent("onAnimationEnd"), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(Logged(engine::LogType::Error, "onAnimation"));
}

TEST_F(AnimationEvents, EnabledItCollectsTheControllersLiveClipsAndDisabledItDropsThem) {
    auto* relay = model->AddComponent<AnimationEventRegister>();
    EXPECT_TRUE(relay->AnimationClips.empty()) << "no controller yet";

    animator->SetRuntimeAnimatorController(controller.get());
    relay->SetEnabled(false);
    EXPECT_TRUE(relay->AnimationClips.empty());
    relay->SetEnabled(true);
    EXPECT_EQ(Names(*relay), (std::vector<std::string>{"open", "shut"}));

    relay->SetEnabled(false);
    engine::Object::DestroyImmediate(open.get());
    relay->SetEnabled(true);
    EXPECT_EQ(Names(*relay), std::vector<std::string>{"shut"}) << "a destroyed clip is left out";
}

}  // namespace
