// ComponentUtil.GetUITemplate over the real loader and pool, with a bundle written for the case.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boot/Tools/ComponentUtil.h"
#include "engine/reflect/Registry.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

// The bundle's name is the requested path "UI/Bag/Templates/Bag" in lower case with ".ab" added.
constexpr const char* kBundle = "ui/bag/templates/bag.ab";

struct UITemplates : uitest::UiLoaderWorld {
    void SetUp() override {
        UiLoaderWorld::SetUp();
        Qy::Loader::RegisterResourcesScriptTypes(engine::reflect::Registry::Global());
        const nlohmann::ordered_json page = {
            {"name", "Bag"}, {"components", nlohmann::ordered_json::array({{{"type", "engine.RectTransform"}}})}};
        Write(engine::testing::BundleFixture(kBundle).AddTemplate("Bag", page));
    }
    // Gives -1 when the bundle is not pooled, to keep that apart from 0, a pooled bundle that no
    // instance uses.
    int32_t RefCount() const { return Pooled(kBundle) ? Pooled(kBundle)->RefCount() : -1; }
};

TEST_F(UITemplates, AnUnpooledBundleGivesNullAndItsLateLoadMakesNoInstance) {
    // The load needs further frames, so the call itself can only answer null. The caller has to
    // ask again later.
    EXPECT_EQ(ComponentUtil::GetUITemplate("UI/Bag/Templates/Bag"), nullptr);
    RunUntilIdle();
    ASSERT_NE(Pooled(kBundle), nullptr) << "the load went on and pooled the bundle";
    EXPECT_EQ(RefCount(), 0) << "no orphan instance holds a reference";
}

TEST_F(UITemplates, APooledBundleGivesAnInstanceWithinTheCall) {
    // This call merely gets the bundle pooled. Its null result is not used, and the reference
    // counted below belongs to the second call's instance.
    ComponentUtil::GetUITemplate("UI/Bag/Templates/Bag");
    RunUntilIdle();
    engine::GameObject* page = ComponentUtil::GetUITemplate("UI/Bag/Templates/Bag");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_EQ(RefCount(), 1);
}

TEST_F(UITemplates, AnEmptyPathOrZeroStartsNoLoad) {
    // "0" is treated like an empty path. Being idle right after the call shows that no load was
    // queued.
    for (const char* path : {"", "0"}) {
        EXPECT_EQ(ComponentUtil::GetUITemplate(path), nullptr);
        EXPECT_TRUE(Idle()) << '"' << path << '"';
    }
}

}  // namespace
