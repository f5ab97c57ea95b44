/*
 * Tests object templates: JSON trees in a bundle from which whole game objects are built. The
 * kHero tree sets fields of many kinds on a registered Unit component, and LoadHero packs it into
 * units/hero.ab and loads it. A template resolves its references and builds one prototype outside
 * the scene; instances are copies of that prototype. The tests follow values and references from
 * JSON to the finished components, the order in which hooks run, and the lifetimes of template,
 * prototype and referenced assets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "AssetTestSupport.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/TestImages.h"
#include "engine/ui/RectTransform.h"

namespace {

using assettest::AssetTest;
using engine::AssetKind;
using engine::AssetReference;
using engine::AssetReferences;
using engine::Color;
using engine::Component;
using engine::GameObject;
using engine::GameObjectTemplate;
using engine::LogType;
using engine::Object;
using engine::Ref;
using engine::TextAsset;
using engine::Texture2D;
using engine::Transform;
using engine::Vector3;
using engine::testing::BundleFixture;
using Json = nlohmann::ordered_json;

// Templates write the registered names and not the numbers. Neither value is 0, so a zeroed field
// would match neither of them.
enum class Team { Red = 1, Blue = 2 };

// A nested record with defaults that can be told apart from zero values, so a field left out of
// the JSON is seen to keep its default.
struct Stats {
    int32_t hp = 10;
    std::string title = "none";
};

// Has a field for each kind of value a template can set. References come in two sorts: objects and
// components within the tree, and assets from bundles.
class Unit : public Component {
public:
    int32_t level = 1;
    float speed = 0;
    std::string label;
    Team team = Team::Red;
    Vector3 offset;
    Color tint;
    std::vector<int32_t> path;
    Stats stats;
    Ref<GameObject> target;
    Ref<Unit> buddy;
    Ref<Transform> anchor;
    Ref<Texture2D> icon;
    Ref<TextAsset> note;
    int32_t awakeLevel = -1;  // what Awake saw: every field is set before anything wakes
    void Awake() override { awakeLevel = level; }
};

// Has no fields; it is there for the "enabled" flag and for being named without its prefix.
class Marker : public Component {};

// Every hook call, as "Hook Object".
std::vector<std::string> g_hooks;

// Puts each hook it receives into g_hooks, so a test can compare the whole sequence, or show that
// nothing woke.
class Lifecycle : public Component {
public:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    // Uses the object's name at the time of the call, so two copies of one template give identical
    // entries and are told apart by their order.
    void Record(const char* hook) const { g_hooks.push_back(std::string(hook) + " " + GetGameObject()->Name()); }
};

// Registers the types under the names that the JSON trees and the expected warnings use. The
// global registry is used, since no registry is handed to the loading code.
void RegisterTypes() {
    auto& r = engine::reflect::Registry::Global();
    r.Enum<Team>("TemplateTest.Team").Value("Red", Team::Red).Value("Blue", Team::Blue);
    r.Class<Stats>("TemplateTest.Stats").Field("hp", &Stats::hp).Field("title", &Stats::title);
    r.Class<Unit, Component>("TemplateTest.Unit")
        .Field("level", &Unit::level)
        .Field("speed", &Unit::speed)
        .Field("label", &Unit::label)
        .Field("team", &Unit::team)
        .Field("offset", &Unit::offset)
        .Field("tint", &Unit::tint)
        .Field("path", &Unit::path)
        .Field("stats", &Unit::stats)
        .Field("target", &Unit::target)
        .Field("buddy", &Unit::buddy)
        .Field("anchor", &Unit::anchor)
        .Field("icon", &Unit::icon)
        .Field("note", &Unit::note);
    r.Class<Marker, Component>("TemplateTest.Marker");
    r.Class<Lifecycle, Component>("TemplateTest.Lifecycle");
}

// Shows the notations side by side. Vectors are written as arrays or as x, y, z objects. An object
// path starts at the root, so "" is the root itself and "Weapon/Tip" a grandchild. "#Readme"
// without a bundle means the template's own, while "art/icons.ab#Sword" names another. "Marker" is
// the short form of TemplateTest.Marker.
const Json kHero = Json::parse(R"({
    "name": "Hero", "layer": 3, "tag": "Player",
    "components": [
        {"type": "engine.Transform", "fields": {"localPosition": [1, 2, 3], "localScale": {"x": 2, "y": 2, "z": 2}}},
        {"type": "TemplateTest.Unit", "fields": {
            "level": 7, "speed": 1.5, "label": "boss", "team": "Blue", "offset": [0, 1, 0], "tint": "#FF000080",
            "path": [3, 1, 2], "stats": {"hp": 99},
            "target": {"object": "Weapon"}, "buddy": {"object": "Weapon/Tip"}, "anchor": {"object": ""},
            "note": "#Readme", "icon": "art/icons.ab#Sword"}},
        {"type": "Marker", "enabled": false}
    ],
    "children": [
        {"name": "Weapon", "active": false,
         "components": [{"type": "TemplateTest.Unit", "fields": {"level": 2}}],
         "children": [{"name": "Tip", "components": [{"type": "TemplateTest.Unit"}]}]}
    ]
})");

// Registers the types and offers the two bundles. The icons are loaded separately, so a test can
// decide whether the reference to another bundle finds anything.
struct Template : AssetTest {
    void SetUp() override {
        RegisterTypes();
        // The list is global and would otherwise carry the hooks of one test into the next.
        g_hooks.clear();
    }

    // Other trees are stored under the same asset name, so messages speak of units/hero.ab#Hero
    // whatever the tree's own name is. Returns null if the bundle does not load.
    std::shared_ptr<GameObjectTemplate> LoadHero(const Json& tree = kHero) {
        auto bundle = Load(BundleFixture("units/hero.ab").AddTemplate("Hero", tree).AddText("Readme", "read me"));
        // The asset was added as "Hero" and is asked for as "hero": names are matched without
        // regard to case.
        return bundle ? bundle->LoadAsset<GameObjectTemplate>("hero") : nullptr;
    }
    // Returns void because ASSERT_TRUE needs that. The bundle must be loaded before the template's
    // references are resolved, or the icon stays empty.
    void LoadIcons() {
        ASSERT_TRUE(
            Load(BundleFixture("art/icons.ab").AddTexture("Sword", engine::testing::EncodePng(1, 1, {1, 2, 3, 4}))));
    }
};

// Compares the built tree with kHero field by field and ends by requiring that no warning was
// logged.
TEST_F(Template, InstantiatesObjectsComponentsAndFieldsThroughTheRegistry) {
    LoadIcons();
    auto hero = LoadHero();
    ASSERT_TRUE(hero);
    GameObject* root = hero->Instantiate();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Hero(Clone)");
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->GetTransform()->LocalScale(), Vector3(2, 2, 2));

    auto* unit = root->GetComponent<Unit>();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->level, 7);
    // Awake recorded 7 and not the default 1, so the fields were in place before the hook ran.
    EXPECT_EQ(unit->awakeLevel, 7);
    EXPECT_FLOAT_EQ(unit->speed, 1.5f);
    EXPECT_EQ(unit->label, "boss");
    EXPECT_EQ(unit->team, Team::Blue);
    EXPECT_EQ(unit->offset, Vector3(0, 1, 0));
    // The hex colour ends in 80, which is 128 of 255 for alpha; FF, 00, 00 give 1, 0, 0.
    EXPECT_EQ(unit->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_THAT(unit->path, ::testing::ElementsAre(3, 1, 2));
    EXPECT_EQ(unit->stats.hp, 99);
    EXPECT_EQ(unit->stats.title, "none");  // left out: keeps its default

    Transform* weapon = root->GetTransform()->Find("Weapon");
    ASSERT_TRUE(weapon);
    EXPECT_FALSE(weapon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(weapon->GetGameObject()->GetComponent<Unit>()->awakeLevel, -1);  // inactive: never woke
    EXPECT_EQ(unit->target, weapon->GetGameObject());
    // The path names an object, but the field holds a Unit, so the reference goes to the component
    // of that type on the object.
    EXPECT_EQ(unit->buddy, weapon->Find("Tip")->GetGameObject()->GetComponent<Unit>());
    EXPECT_EQ(unit->anchor, root->GetTransform());
    ASSERT_TRUE(unit->note);
    EXPECT_EQ(unit->note->Text(), "read me");
    ASSERT_TRUE(unit->icon);
    EXPECT_EQ(unit->icon->BundleName(), "art/icons.ab");
    EXPECT_FALSE(root->GetComponent<Marker>()->Enabled());
    EXPECT_EQ(h.Console().Count(LogType::Warning), 0u);
}

// Two instances, one of them under a parent, must share no objects, only assets.
TEST_F(Template, EachInstanceIsANewTreeUnderItsParent) {
    LoadIcons();
    auto hero = LoadHero();
    ASSERT_TRUE(hero);
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform()->SetPosition({10, 0, 0});
    GameObject* a = hero->Instantiate();
    GameObject* b = hero->Instantiate(holder->GetTransform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_EQ(b->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    // The template's position stays local: under a holder at x 10, local x 1 gives 11 in the
    // world.
    EXPECT_EQ(b->GetTransform()->Position(), Vector3(11, 2, 3));
    // References inside a tree stay inside it; assets are shared.
    EXPECT_EQ(b->GetComponent<Unit>()->target, b->GetTransform()->Find("Weapon")->GetGameObject());
    EXPECT_EQ(a->GetComponent<Unit>()->icon, b->GetComponent<Unit>()->icon);
}

// A resolver can supply an asset for a bundle that is not loaded and leave the rest to the normal
// search.
TEST_F(Template, CrossBundleReferencesGoThroughTheResolverHook) {
    std::vector<std::tuple<std::string, std::string, AssetKind>> asked;
    // Made in code and part of no bundle, so finding it in the icon field shows that the hook's
    // answer was used.
    auto made = Texture2D::Create(4, 4);
    // The explicit return type lets the texture and the result of FindInLoadedBundles leave the
    // same lambda.
    AssetReferences::SetResolver([&](const AssetReference& ref, AssetKind kind) -> std::shared_ptr<engine::Asset> {
        asked.emplace_back(ref.bundle, ref.asset, kind);
        if (ref.bundle == "art/icons.ab") return made;
        return AssetReferences::FindInLoadedBundles(ref, kind);
    });
    auto hero = LoadHero();
    ASSERT_TRUE(hero);
    Unit* unit = hero->Instantiate()->GetComponent<Unit>();
    EXPECT_EQ(unit->icon, made.get());
    ASSERT_TRUE(unit->note);  // the hook went on to the loaded bundles
    // Each reference is asked for once, with the kind its field needs. "#Readme" arrives with the
    // template's own bundle filled in. The order of the two is left open.
    EXPECT_THAT(asked, ::testing::UnorderedElementsAre(std::make_tuple("art/icons.ab", "Sword", AssetKind::Texture),
                                                       std::make_tuple("units/hero.ab", "Readme", AssetKind::Text)));
}

// Each bad entry costs only itself: it is logged as a warning and its field keeps the default,
// while the object and its other fields are still built.
TEST_F(Template, ProblemsAreReportedAndTheRestIsBuilt) {
    const Json tree = Json::parse(R"({"name": "Broken", "components": [
        {"type": "Nope.Thing", "fields": {"x": 1}},
        {"type": "TemplateTest.Unit", "fields": {
            "levle": 3, "level": "high", "team": "Green", "target": {"object": "Nowhere"},
            "icon": "art/icons.ab#Sword", "note": "plain text", "speed": 4}}]})");
    auto broken = LoadHero(tree);  // the icons bundle is not loaded
    ASSERT_TRUE(broken);
    GameObject* root = broken->Instantiate();
    ASSERT_TRUE(root);
    Unit* unit = root->GetComponent<Unit>();
    ASSERT_TRUE(unit);
    // speed comes last in the fields, after the faulty ones, so its value shows that the work went
    // on past them.
    EXPECT_FLOAT_EQ(unit->speed, 4);
    // "high" is no number and "Green" no registered name; both fields keep the values from the
    // class.
    EXPECT_EQ(unit->level, 1);
    EXPECT_EQ(unit->team, Team::Red);
    EXPECT_FALSE(unit->target);
    EXPECT_FALSE(unit->icon);
    for (const char* warning :
         {"unknown component type Nope.Thing", "has no member levle", "TemplateTest.Unit.level",
          "TemplateTest.Unit.team", "no object at \"Nowhere\"", "the asset art/icons.ab#Sword was not found",
          "\"plain text\" is not an asset reference"}) {
        EXPECT_TRUE(Logged(LogType::Warning, warning)) << warning;
    }
    // The warnings also name the template they come from, by bundle and asset.
    EXPECT_TRUE(Logged(LogType::Warning, "template units/hero.ab#Hero"));
}

// An object has one transform, so an engine.RectTransform among the components takes the place of
// the plain one and still carries the children.
TEST_F(Template, ATransformTypeReplacesThePlainTransform) {
    const Json tree = Json::parse(R"({"name": "Panel", "components": [
        {"type": "engine.RectTransform", "fields": {"sizeDelta": [100, 50]}}], "children": [{"name": "Label"}]})");
    auto panel = LoadHero(tree);
    ASSERT_TRUE(panel);
    GameObject* root = panel->Instantiate();
    // GetTransform returns the base type; the cast is null if a plain Transform was made.
    auto* rect = dynamic_cast<engine::RectTransform*>(root->GetTransform());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->SizeDelta(), engine::Vector2(100, 50));
    ASSERT_EQ(rect->ChildCount(), 1);
    EXPECT_EQ(rect->GetChild(0)->GetGameObject()->Name(), "Label");
}

// Follows the prototype through its whole life: building, frames, a cleared scene, attempts to
// move it, copying, and its end with the template.
TEST_F(Template, ItsPrototypeIsBuiltOnceOutsideTheSceneAndNeverWakes) {
    LoadIcons();
    int resolves = 0;
    // Counts the requests; as each build resolves the icon and the note, a second build would
    // raise the count from 2 to 4.
    AssetReferences::SetResolver([&](const AssetReference& ref, AssetKind kind) {
        ++resolves;
        return AssetReferences::FindInLoadedBundles(ref, kind);
    });
    Json tree = kHero;
    // Puts the recorder on the root and on Weapon, and makes Weapon active, so a hook on either
    // object would be noticed.
    tree["components"].push_back({{"type", "TemplateTest.Lifecycle"}});
    tree["children"][0]["active"] = true;
    tree["children"][0]["components"].push_back({{"type", "TemplateTest.Lifecycle"}});
    auto hero = LoadHero(tree);
    ASSERT_TRUE(hero);

    GameObject* prototype = hero->Prototype();
    ASSERT_TRUE(prototype);
    // A second call returns the same object and builds nothing.
    EXPECT_EQ(hero->Prototype(), prototype);
    EXPECT_EQ(resolves, 2);  // the icon and the note
    EXPECT_EQ(prototype->Name(), "Hero");
    EXPECT_TRUE(prototype->ActiveSelf());  // as the template says, so that copies are active
    EXPECT_FALSE(prototype->ActiveInHierarchy());
    EXPECT_FALSE(prototype->InScene());
    GameObject* weapon = prototype->GetTransform()->Find("Weapon")->GetGameObject();
    // The child has active set as well, so what keeps it inactive is the tree's place outside the
    // scene.
    EXPECT_FALSE(weapon->ActiveInHierarchy());
    EXPECT_FALSE(weapon->InScene());
    EXPECT_THAT(h.GetEngine().Roots(), ::testing::Not(::testing::Contains(prototype)));
    EXPECT_FALSE(GameObject::Find("Hero"));
    EXPECT_EQ(prototype->GetComponent<Unit>()->level, 7);
    EXPECT_EQ(prototype->GetComponent<Unit>()->awakeLevel, -1);
    // Frames would run Start on awake components, and clearing the scene destroys what is in it;
    // the prototype must be touched by neither.
    h.Step(1.0f / 60, 2);
    h.GetEngine().ClearScene();
    ASSERT_EQ(hero->Prototype(), prototype);
    EXPECT_THAT(g_hooks, ::testing::IsEmpty());

    // Its objects stay in its tree.
    GameObject* holder = GameObject::Create("Holder");
    weapon->GetTransform()->SetParent(holder->GetTransform());
    prototype->GetTransform()->SetParent(holder->GetTransform());
    // Both moves were refused, one for a child and one for the root, and the parents are what they
    // were before.
    EXPECT_EQ(weapon->GetTransform()->Parent(), prototype->GetTransform());
    EXPECT_FALSE(prototype->GetTransform()->Parent());
    EXPECT_TRUE(Logged(LogType::Error, "Weapon belongs to a tree outside the scene"));
    EXPECT_THAT(g_hooks, ::testing::IsEmpty());

    // Copies are scene objects like any other, and wake; the prototype is not built again.
    GameObject* copy = GameObject::Instantiate(prototype);
    GameObject* instance = hero->Instantiate();
    EXPECT_EQ(resolves, 2);
    for (GameObject* go : {copy, instance}) {
        ASSERT_TRUE(go);
        EXPECT_EQ(go->Name(), "Hero(Clone)");
        EXPECT_TRUE(go->InScene());
        EXPECT_TRUE(go->ActiveInHierarchy());
        EXPECT_THAT(h.GetEngine().Roots(), ::testing::Contains(go));
        EXPECT_EQ(go->GetComponent<Unit>()->awakeLevel, 7);
        EXPECT_EQ(go->GetComponent<Unit>()->icon, prototype->GetComponent<Unit>()->icon);
    }
    // Awake and OnEnable have already run during the copying; Start waits for this step.
    h.Step();
    // Within a copy the root comes before its child, and each object gets Awake and then OnEnable
    // before the next one does. The first copy is finished before the second begins, and Start
    // follows in the same order.
    EXPECT_THAT(g_hooks,
                ::testing::ElementsAre("Awake Hero(Clone)", "OnEnable Hero(Clone)", "Awake Weapon", "OnEnable Weapon",
                                       "Awake Hero(Clone)", "OnEnable Hero(Clone)", "Awake Weapon", "OnEnable Weapon",
                                       "Start Hero(Clone)", "Start Weapon", "Start Hero(Clone)", "Start Weapon"));

    // The prototype goes with its template, quietly since it never woke; the copies stay.
    g_hooks.clear();
    // A Ref notices the destruction, where the raw pointer would be left dangling.
    const Ref<GameObject> kept(prototype);
    engine::AssetBundle::FindLoaded("units/hero.ab")->Unload(true);
    EXPECT_FALSE(kept);
    EXPECT_THAT(g_hooks, ::testing::IsEmpty());
    EXPECT_TRUE(Ref<GameObject>(copy));
    EXPECT_TRUE(Ref<GameObject>(instance));
}

// A template counts as a user of its assets through its prototype, even when no instance exists.
TEST_F(Template, ATemplateKeepsWhatItsReferencesFoundWhileItLives) {
    LoadIcons();
    auto hero = LoadHero();
    ASSERT_TRUE(hero);
    // Builds the prototype and observes the icon without keeping it alive.
    const Ref<Texture2D> icon(hero->Prototype()->GetComponent<Unit>()->icon);
    ASSERT_TRUE(icon);
    const auto unloadUnused = [this] {
        auto operation = engine::Resources::UnloadUnusedAssets();
        h.Step();
        ASSERT_TRUE(operation->IsDone());
    };
    // Leaves the texture loaded without its bundle, so only use can save it from the collection
    // that follows.
    engine::AssetBundle::FindLoaded("art/icons.ab")->Unload(false);
    unloadUnused();
    ASSERT_TRUE(icon);  // nothing in the scene shows it, but the template needs it for its copies
    GameObject* copy = hero->Instantiate();
    EXPECT_EQ(copy->GetComponent<Unit>()->icon, icon);

    // The copy, the bundle and the shared pointer each keep something in use, so all three go
    // before the icon can be collected.
    Object::DestroyImmediate(copy);
    engine::AssetBundle::FindLoaded("units/hero.ab")->Unload(false);
    hero.reset();
    unloadUnused();
    EXPECT_FALSE(icon);  // the template went unused, and what it held with it
}

// Destroying a referenced asset makes the existing prototype stale; the next use builds a new one
// with the references resolved afresh.
TEST_F(Template, APrototypeWhoseAssetsWereDestroyedIsBuiltAgain) {
    LoadIcons();
    auto hero = LoadHero();
    ASSERT_TRUE(hero);
    const Ref<GameObject> first(hero->Prototype());
    ASSERT_TRUE(first && first->GetComponent<Unit>()->icon);
    // Unloading with true destroys the texture at once, and the prototype's reference to it
    // becomes empty.
    engine::AssetBundle::FindLoaded("art/icons.ab")->Unload(true);
    EXPECT_FALSE(first->GetComponent<Unit>()->icon);
    // Brings in a new texture under the old name. It is not linked to the old prototype, so
    // finding it needs a rebuild.
    LoadIcons();
    GameObject* instance = hero->Instantiate();
    // The old prototype was destroyed when the new one replaced it.
    EXPECT_FALSE(first);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->GetComponent<Unit>()->icon);
    EXPECT_EQ(instance->GetComponent<Unit>()->icon->BundleName(), "art/icons.ab");
    // The new prototype is kept and holds the same icon as the instance copied from it.
    EXPECT_EQ(hero->Prototype()->GetComponent<Unit>()->icon, instance->GetComponent<Unit>()->icon);
}

// The shared pointer keeps the template's memory after the unload, so the call is legal; it
// returns null and logs an error.
TEST_F(Template, ADestroyedTemplateBuildsNothing) {
    auto hero = LoadHero();
    ASSERT_TRUE(hero);
    engine::AssetBundle::FindLoaded("units/hero.ab")->Unload(true);
    EXPECT_FALSE(hero->Instantiate());
    EXPECT_TRUE(Logged(LogType::Error, "has been destroyed"));
}

}  // namespace
