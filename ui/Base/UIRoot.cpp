/*
 * Publishes the scene's UI root through statics that other code reads without holding the
 * component. Awake fills them for the first root, the size and scale getters read them, and the
 * same root's OnDestroy clears them.
 */
#include "ui/Base/UIRoot.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

engine::Ref<engine::GameObject> UIRoot::root;
engine::Ref<engine::RectTransform> UIRoot::rootTransform;
engine::Ref<UIRoot> UIRoot::_instance;

float UIRoot::Width() {
    const engine::RectTransform* rect = rootTransform.Get();
    return rect ? rect->GetRect().width : 0.0f;
}

float UIRoot::Height() {
    const engine::RectTransform* rect = rootTransform.Get();
    return rect ? rect->GetRect().height : 0.0f;
}

float UIRoot::Scale() {
    const engine::GameObject* go = root.Get();
    return go ? go->GetTransform()->LocalScale().x : 1.0f;
}

float UIRoot::CurrentRate() {
    const engine::Facts& facts = engine::Engine::Instance().GetFacts();
    // The casts avoid integer division: 720 by 1440 gives 0.5, not 0. A zero height gives 0.
    return facts.screenHeight == 0 ? 0.0f
                                   : static_cast<float>(facts.screenWidth) / static_cast<float>(facts.screenHeight);
}

void UIRoot::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::Console::Warning("Only one UIRoot in the scene");
        engine::Object::Destroy(this);
        // Returns before the statics are touched, so the first root stays registered.
        return;
    }
    _instance = this;
    root = GetGameObject();
    rootTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
}

void UIRoot::OnDestroy() {
    // A rejected duplicate also ends here and must not clear the live root's statics.
    if (_instance.Get() != this) return;
    _instance = nullptr;
    root = nullptr;
    rootTransform = nullptr;
}
