/*
 * Loads scenes through the static SceneManager and checks three results: the object tree, the
 * calls made to listeners, and the log. The fixture loads one bundle with two scenes and registers
 * two listeners that append to heard, so a completed load adds two records in a fixed order. Both
 * steps must precede a test body, since scene names resolve against loaded bundles. Later tests
 * add listeners of their own or hold back activation to see when and whether those records appear.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "AssetTestSupport.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"

namespace {

using assettest::AssetTest;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::LogType;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using engine::testing::BundleFixture;
using Json = nlohmann::ordered_json;

// The defaulted comparison lets ElementsAre match whole records, and the brace initialisers below
// depend on this field order.
struct Heard {
    std::string listener, scene;
    LoadSceneMode mode;
    friend bool operator==(const Heard&, const Heard&) = default;
};

struct SceneLoad : AssetTest {
    std::vector<Heard> heard;

    void SetUp() override {
        // Main has two roots; Ground is a child and does not count as one. If this assertion
        // fails, the test body does not run.
        ASSERT_TRUE(Load(BundleFixture("scenes/world.ab")
                             .AddScene("Main", Json::parse(R"({"roots": [
                                 {"name": "World", "children": [{"name": "Ground"}]}, {"name": "Player"}]})"))
                             .AddScene("Extra", Json::parse(R"({"roots": [{"name": "ExtraRoot"}]})"))));
        for (const char* name : {"first", "second"}) {
            // The name is captured by value because the loop variable changes, while this is
            // captured so that both callbacks fill the same vector.
            SceneManager::AddSceneLoadedListener([this, name](const Scene& scene, LoadSceneMode mode) {
                heard.push_back({name, scene.name, mode});
            });
        }
    }
};

TEST_F(SceneLoad, SingleReplacesTheSceneExceptObjectsKeptAcrossScenes) {
    // The Ref can still be asked whether its object is dead after the load destroys it.
    const Ref<GameObject> old(GameObject::Create("Old"));
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->SetKeepAcrossScenes(true);
    // Lower case on purpose: lookup ignores case, yet the returned scene carries the bundle's
    // spelling, "Main".
    const Scene scene = SceneManager::LoadScene("main");
    ASSERT_TRUE(scene.IsValid());
    EXPECT_EQ(scene.name, "Main");
    EXPECT_EQ(scene.bundle, "scenes/world.ab");
    EXPECT_TRUE(old.IsDead());
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    ASSERT_TRUE(GameObject::Find("World"));
    EXPECT_TRUE(GameObject::Find("World/Ground"));
    EXPECT_TRUE(GameObject::Find("Player"));
    EXPECT_THAT(heard, ::testing::ElementsAre(Heard{"first", "Main", LoadSceneMode::Single},
                                              Heard{"second", "Main", LoadSceneMode::Single}));
    EXPECT_EQ(SceneManager::GetActiveScene(), scene);

    // Loading it again replaces it rather than doubling it.
    SceneManager::LoadScene("Main");
    // Stacking the second load on the first would give 5 roots.
    EXPECT_EQ(h.GetEngine().Roots().size(), 3u);  // Keeper, World, Player
}

TEST_F(SceneLoad, AdditiveAddsToWhatIsThere) {
    const Scene main = SceneManager::LoadScene("Main");
    // Drops the two records from Main, so the match below sees the additive load alone.
    heard.clear();
    // The part before # picks the bundle and the part after it the scene, again whatever its case.
    const Scene extra = SceneManager::LoadScene("scenes/world.ab#EXTRA", LoadSceneMode::Additive);
    ASSERT_TRUE(extra.IsValid());
    EXPECT_NE(extra.handle, main.handle);
    EXPECT_TRUE(GameObject::Find("World"));
    EXPECT_TRUE(GameObject::Find("ExtraRoot"));
    EXPECT_THAT(heard, ::testing::ElementsAre(Heard{"first", "Extra", LoadSceneMode::Additive},
                                              Heard{"second", "Extra", LoadSceneMode::Additive}));
    EXPECT_EQ(SceneManager::GetActiveScene(), main);
    EXPECT_THAT(SceneManager::GetLoadedScenes(), ::testing::ElementsAre(main, extra));
}

TEST_F(SceneLoad, AsyncLoadWaitsForActivation) {
    auto operation = SceneManager::LoadSceneAsync("Main");
    ASSERT_TRUE(operation);
    // Must be cleared before the first step, or the load could activate during it.
    operation->allowSceneActivation = false;
    h.Step(1.0f / 60, 3);
    EXPECT_FALSE(operation->IsDone());
    // A held load stays at 0.9 however many steps pass; the rest is activation.
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_FALSE(GameObject::Find("World"));
    EXPECT_TRUE(heard.empty());
    operation->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(GameObject::Find("World"));
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SceneLoad, AListenerThatThrowsDoesNotSilenceTheOthers) {
    heard.clear();
    // Registered between the fixture's two listeners and "last", so the exception comes midway
    // through the calls.
    const int32_t thrower = SceneManager::AddSceneLoadedListener(
        [](const Scene&, LoadSceneMode) { throw std::runtime_error("listener broke"); });
    SceneManager::AddSceneLoadedListener([this](const Scene& scene, LoadSceneMode mode) {
        heard.push_back({"last", scene.name, mode});
    });
    SceneManager::LoadScene("Main");
    // The records are first, second and last; stopping at the throw would leave 2.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(Logged(LogType::Error, "listener broke"));
    SceneManager::RemoveSceneLoadedListener(thrower);
    // Clears the first load's error so that the count below covers the second load only.
    h.Console().Clear();
    SceneManager::LoadScene("Main");
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

TEST_F(SceneLoad, AMissingSceneIsAnError) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere").IsValid());
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Nowhere"));
    // A named bundle restricts the search: Main exists, but not in other.ab.
    EXPECT_FALSE(SceneManager::LoadScene("other.ab#Main").IsValid());
    EXPECT_TRUE(Logged(LogType::Error, "Scene Nowhere cannot be loaded"));
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
}

}  // namespace
