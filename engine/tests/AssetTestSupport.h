#pragma once
// The world the asset tests share: a live engine and a folder of bundles written for the case.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetReference.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

namespace assettest {

struct AssetTest : ::testing::Test {
    engine::testing::Harness h;
    engine::testing::TempDir dir{"vesk-bundles"};

    void TearDown() override {
        engine::AssetBundle::SetAsyncFrames(1);
        engine::AssetReferences::SetResolver(nullptr);
    }
    std::string Write(const engine::testing::BundleFixture& bundle) { return bundle.WriteTo(dir.Path()); }
    std::shared_ptr<engine::AssetBundle> Load(const engine::testing::BundleFixture& bundle) {
        return engine::AssetBundle::LoadFromFile(Write(bundle));
    }
    bool Logged(engine::LogType type, std::string_view text) { return h.Console().Contains(type, text); }
};

}  // namespace assettest
