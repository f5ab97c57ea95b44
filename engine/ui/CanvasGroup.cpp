/*
 * Keeps a group's settings and works out what the groups around an object add up to. A setter
 * stores a changed value and tells the UI behaviours through Changed; the three static queries
 * climb from the object through ForEachGroup. No combined result is stored, so a query reflects
 * the groups as they stand at the call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {

// Visits the groups that count for an object, nearest first, until `visit` returns false.
template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        for (CanvasGroup* group : t->GetGameObject()->GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) continue;
            // The visitor runs ahead of the ignore test, so a group that ignores its parents still
            // counts itself.
            if (!visit(*group) || group->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha = Mathf::Clamp01(alpha);
    // Compared after clamping: setting 1.5 on a group already at 1 notifies nobody.
    if (alpha == _alpha) return;
    _alpha = alpha;
    Changed();
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == _interactable) return;
    _interactable = value;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value == _blocksRaycasts) return;
    _blocksRaycasts = value;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == _ignoreParentGroups) return;
    _ignoreParentGroups = value;
    Changed();
}

float CanvasGroup::InheritedAlpha(const GameObject* go) {
    float alpha = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // 0.5 inside 0.5 gives 0.25.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Returning the flag ends the walk at the first group that refuses; with no enabled group
        // the answer stays true.
        allowed = g.Interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        allowed = g.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

void CanvasGroup::Changed() {
    if (GameObject* go = GetGameObject()) {
        ui::NotifyBehaviours(go, true, [](UIBehaviour& b) { b.OnCanvasGroupChanged(); });
    }
}

}  // namespace engine
