/*
 * Checks the object tree: activity, component lookup, names and paths, sibling order, destruction
 * and transforms. Most tests start from the Tree fixture, a chain of root, mid and leaf, and
 * change one link or flag in it. Probe components count how often they are enabled and disabled,
 * which shows whether a change in the hierarchy reached them. Lookups are then repeated from both
 * ends of the chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::testing::Harness;

class Probe : public Component {
public:
    std::vector<std::string>* log = nullptr;
    // Adding a probe to an active object already counts as one enable.
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// A derived type, used to show that a lookup for Probe also finds its subclasses.
class SpecialProbe : public Probe {};

// Passing false keeps the child's local values when it is attached, not its world position.
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
}

struct Tree : ::testing::Test {
    // Members are initialised in declaration order, so the harness must stay ahead of the objects,
    // and each parent ahead of its child.
    Harness h;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = Child(root, "mid");
    GameObject* leaf = Child(mid, "leaf");
};

TEST_F(Tree, ActivityCascadesAndRestoresEachChildsOwnFlag) {
    auto* p = leaf->AddComponent<Probe>();
    leaf->SetActive(false);
    leaf->SetActive(true);
    mid->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(p->IsActiveAndEnabled());
    // A child switched off by itself stays off when its parent comes back.
    leaf->SetActive(false);
    mid->SetActive(true);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    leaf->SetActive(true);
    EXPECT_TRUE(p->IsActiveAndEnabled());
    // The enables are the initial add, the leaf's own off and on, and the final SetActive(true).
    // The disables are the leaf going off and mid going off; switching an already inactive leaf
    // off adds none.
    EXPECT_EQ(p->enables, 3);
    EXPECT_EQ(p->disables, 2);
}

TEST_F(Tree, ReparentingUnderAnInactiveObjectDisables) {
    auto* p = leaf->AddComponent<Probe>();
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // Activity is worked out again on a change of parent, so the probe is disabled although no
    // flag of its own was changed.
    leaf->GetTransform()->SetParent(off->GetTransform());
    EXPECT_FALSE(p->IsActiveAndEnabled());
    EXPECT_EQ(p->disables, 1);
}

TEST_F(Tree, ComponentsAreFoundInChildrenAndParentsWithOrWithoutInactive) {
    auto* onLeaf = leaf->AddComponent<SpecialProbe>();
    auto* onRoot = root->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<SpecialProbe>(), onLeaf);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), onRoot);  // self first
    // The search upwards begins at the object itself, so the leaf's own SpecialProbe wins over the
    // Probe on root.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), onRoot);
    // One Probe on root and one SpecialProbe on leaf, since the derived type counts too.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);

    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<SpecialProbe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<SpecialProbe>(true), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onRoot);  // inactive objects on the way are skipped
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(true), onLeaf);
}

TEST_F(Tree, DuplicateComponentsAreAllowed) {
    auto* first = leaf->AddComponent<Probe>();
    auto* second = leaf->AddComponent<Probe>();
    EXPECT_NE(first, second);
    // With duplicates, the component added earliest is returned, and the full list keeps the order
    // of adding.
    EXPECT_EQ(leaf->GetComponent<Probe>(), first);
    EXPECT_EQ(leaf->GetComponents<Probe>(), (std::vector<Probe*>{first, second}));
    EXPECT_EQ(leaf->GetComponent<Transform>(), leaf->GetTransform());
}

TEST_F(Tree, FindByNameAndPathSkipsInactive) {
    EXPECT_EQ(GameObject::Find("leaf"), leaf);
    EXPECT_EQ(GameObject::Find("root/mid/leaf"), leaf);
    // A leading slash is accepted and changes nothing, as paths start at a root anyway.
    EXPECT_EQ(GameObject::Find("/root/mid"), mid);
    EXPECT_EQ(GameObject::Find("mid/leaf"), nullptr);  // a path starts at a root
    EXPECT_EQ(root->GetTransform()->Find("mid/leaf"), leaf->GetTransform());
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    EXPECT_EQ(root->GetTransform()->Find("mid/leaf"), leaf->GetTransform());  // transforms see inactive children
}

TEST_F(Tree, SiblingIndexMovesWithinTheParent) {
    GameObject* b = Child(root, "b");
    GameObject* c = Child(root, "c");
    Transform* t = root->GetTransform();
    // The children go from mid, b, c to c, mid, b.
    c->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(t->GetChild(0), c->GetTransform());
    EXPECT_EQ(mid->GetTransform()->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, giving c, b, mid. GetChild is stricter
    // and throws for such an index.
    mid->GetTransform()->SetSiblingIndex(99);
    EXPECT_EQ(t->GetChild(2), mid->GetTransform());
    EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
    EXPECT_THROW(t->GetChild(3), std::out_of_range);
}

TEST_F(Tree, ParentingOntoOwnDescendantIsRefused) {
    // The cycle is refused with a logged error and no exception, and root keeps its place without
    // a parent.
    root->GetTransform()->SetParent(leaf->GetTransform());
    EXPECT_EQ(root->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "descendant"));
}

TEST_F(Tree, DestroyingAnObjectDestroysItsSubtree) {
    engine::Ref<GameObject> leafRef(leaf);
    engine::Ref<Probe> probe(leaf->AddComponent<Probe>());
    // Destroying mid takes leaf and its probe along and also removes mid from root's children at
    // once.
    GameObject::DestroyImmediate(mid);
    EXPECT_TRUE(leafRef.IsDead());
    EXPECT_TRUE(probe.IsDead());
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
}

TEST_F(Tree, KeptRootsSurviveClearingTheScene) {
    GameObject* kept = GameObject::Create("kept");
    // The flag is set on a root object; root itself lacks it and is destroyed.
    kept->SetKeepAcrossScenes(true);
    engine::Ref<GameObject> rootRef(root);
    h.GetEngine().ClearScene();
    EXPECT_TRUE(rootRef.IsDead());
    EXPECT_EQ(GameObject::Find("kept"), kept);
}

TEST_F(Tree, SetParentKeepsWorldOrLocalValues) {
    Transform* r = root->GetTransform();
    r->SetPosition({10, 0, 0});
    r->SetLocalScale({2, 2, 2});
    // The quarter turn about y sends local +z to world +x and local +x to world -z, which all the
    // expected values below rely on.
    r->SetEulerAngles({0, 90, 0});
    GameObject* free = GameObject::Create("free");
    free->GetTransform()->SetPosition({10, 0, 4});

    // Keeping the world position: the offset from root is (0, 0, 4), which is -4 along local x,
    // and dividing by the scale of 2 gives -2.
    free->GetTransform()->SetParent(r, true);
    EXPECT_EQ(free->GetTransform()->Position(), (Vector3{10, 0, 4}));
    EXPECT_EQ(free->GetTransform()->LocalPosition(), (Vector3{-2, 0, 0}));
    EXPECT_EQ(free->GetTransform()->LossyScale(), (Vector3{1, 1, 1}));

    GameObject* other = GameObject::Create("other");
    other->GetTransform()->SetLocalPosition({1, 0, 0});
    // Keeping the local position: (1, 0, 0) is scaled to 2 and turned to (0, 0, -2), then moved by
    // root's position to (10, 0, -2).
    other->GetTransform()->SetParent(r, false);
    EXPECT_EQ(other->GetTransform()->LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(other->GetTransform()->Position(), (Vector3{10, 0, -2}));
    EXPECT_EQ(r->InverseTransformPoint(other->GetTransform()->Position()), (Vector3{1, 0, 0}));
    EXPECT_EQ(other->GetTransform()->Forward(), (Vector3{1, 0, 0}));
}

TEST_F(Tree, EulerAnglesReadBackInZeroTo360) {
    Transform* t = leaf->GetTransform();
    t->SetLocalEulerAngles({-30, 0, -90});
    const Vector3 e = t->LocalEulerAngles();
    // -30 and -90 come back with 360 added, as 330 and 270. The tolerance allows for rounding in
    // the conversion.
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.z, 270, 1e-3);
}

class ReplacementTransform : public Transform {};

TEST_F(Tree, AReplacementTransformTakesOverHierarchyAndValues) {
    mid->GetTransform()->SetLocalPosition({1, 2, 3});
    // The new transform replaces the old one in place, so the parent, the children and the local
    // values must all be carried over and both neighbours must point at it.
    auto* replaced = mid->AddComponent<ReplacementTransform>();
    EXPECT_EQ(mid->GetTransform(), replaced);
    EXPECT_EQ(replaced->Parent(), root->GetTransform());
    EXPECT_EQ(replaced->GetChild(0), leaf->GetTransform());
    EXPECT_EQ(leaf->GetTransform()->Parent(), replaced);
    EXPECT_EQ(root->GetTransform()->GetChild(0), replaced);
    EXPECT_EQ(replaced->LocalPosition(), (Vector3{1, 2, 3}));
    // Unlike other components, adding the same transform type again returns the existing one.
    EXPECT_EQ(mid->AddComponent<ReplacementTransform>(), replaced);
}

}  // namespace
