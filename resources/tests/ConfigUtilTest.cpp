/*
 * Writes small JSON texts into asset bundles, has ConfigUtil turn them into C++ objects and checks
 * the values, the cache and the error log. The text goes into a bundle in the downloaded folder,
 * the packaged one or both, GetConfig is asked for a type by name, and the shared object it
 * returns is compared with the JSON. The types cover registered structs, a type that builds itself
 * from JSON and one that can't be filled at all. ConfigUtil's cache is shared by the tests, so the
 * fixture clears it before and after each of them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ResWorld.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/TestImages.h"
#include "resources/Loader/ConfigUtil.h"

namespace {

using restest::ResWorld;

struct Limits {
    int32_t maxLevel = 0;
    // Stays 1 when the JSON gives a limits object with maxLevel alone, so a nested object is
    // filled over its defaults.
    double rate = 1;
};

struct ServerCfg {
    std::string host;
    int32_t port = 80;  // kept when the JSON leaves it out
    std::vector<std::string> tags;
    Limits limits;
};

// Never registered.
struct Loose {
    // The test's JSON does hold an x, so the read fails because of the type and not because of the
    // data.
    int32_t x = 0;
};

// Reads itself.
struct Motto {
    std::string text;
    // Takes the place of registration: RegisterTypes leaves Motto out, and it can still be loaded
    // because it has this function.
    static Motto FromJson(const nlohmann::ordered_json& json) {
        if (!json.is_string()) throw std::invalid_argument("a motto is a text");
        return Motto{json.get<std::string>()};
    }
};

// The names given to Field are the JSON keys, so a key outside these lists, such as "hots", is
// reported as an unknown member. SetUp calls this for each test, so the same types are registered
// again when several tests run in one process.
void RegisterTypes() {
    auto& registry = engine::reflect::Registry::Global();
    registry.Class<Limits>("Qy.Tests.ConfigUtilLimits")
        .Field("maxLevel", &Limits::maxLevel)
        .Field("rate", &Limits::rate);
    registry.Class<ServerCfg>("Qy.Tests.ConfigUtilServerCfg")
        .Field("host", &ServerCfg::host)
        .Field("port", &ServerCfg::port)
        .Field("tags", &ServerCfg::tags)
        .Field("limits", &ServerCfg::limits);
}

class ConfigUtilTest : public ResWorld {
protected:
    void SetUp() override {
        ResWorld::SetUp();
        RegisterTypes();
        // Several tests reuse the name "server". An object left in the cache would be returned in
        // place of the file the test has just written.
        ConfigUtil::ClearCache();
    }
    void TearDown() override {
        ConfigUtil::ClearCache();
        ResWorld::TearDown();
    }

    // "<folder>/config/<name>.ab" holding the text as its only asset.
    static void WriteConfig(const std::filesystem::path& folder, const std::string& name, const std::string& json,
                            const std::string& sub = "config/") {
        // The parts are joined as they stand, so sub must end in a slash: "tables/" and "server"
        // give tables/server.ab. The asset inside has the bare name.
        engine::testing::BundleFixture(sub + name + ".ab").AddText(name, json).WriteTo(folder);
    }
    // The colon is the full-width character used in the logged message; an ASCII colon here would
    // not match it.
    bool NotFoundLogged(const std::string& name) { return Logged(engine::LogType::Error, "not found config：" + name); }
};

TEST_F(ConfigUtilTest, ReadsTheDownloadedCopyBeforeThePackagedOne) {
    // The host differs between the two copies of "server", so its value tells which file was read.
    // "backup" exists in the package alone and shows the fallback.
    WriteConfig(Package(), "server", R"({"host": "packaged"})");
    WriteConfig(PackOut(), "server", R"({"host": "downloaded", "tags": ["a", "b"], "limits": {"maxLevel": 60}})");
    WriteConfig(Package(), "backup", R"({"host": "packaged only", "port": 8080})");

    std::shared_ptr<ServerCfg> server = ConfigUtil::GetConfig<ServerCfg>("server");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->host, "downloaded");
    EXPECT_EQ(server->port, 80);
    EXPECT_EQ(server->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(server->limits.maxLevel, 60);
    EXPECT_EQ(server->limits.rate, 1);

    std::shared_ptr<ServerCfg> backup = ConfigUtil::GetConfig<ServerCfg>("backup");
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->host, "packaged only");
    EXPECT_EQ(backup->port, 8080);
    // With no folder given, the path is built with /config/, and it points into the package
    // because no downloaded copy exists.
    EXPECT_EQ(ConfigUtil::GetConfigPath("backup", std::nullopt), Qy::SystemConfig::ResPathPackIn + "/config/backup.ab");
    // Each bundle is closed again once its text is read.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(ConfigUtilTest, ReadsEachNameOnceUntilTheCacheIsCleared) {
    WriteConfig(PackOut(), "server", R"({"host": "first"})");
    std::shared_ptr<ServerCfg> first = ConfigUtil::GetConfig<ServerCfg>("server");
    ASSERT_TRUE(first);
    EXPECT_TRUE(ConfigUtil::IsCached("server"));

    // A new file is not read while the name is cached, even by InitConfig.
    WriteConfig(PackOut(), "server", R"({"host": "second"})");
    ConfigUtil::InitConfig<ServerCfg>("server");
    // Compares the pointers, not the contents: the cache must hand out the very same object.
    EXPECT_EQ(ConfigUtil::GetConfig<ServerCfg>("server"), first);
    // Also rules out that InitConfig refilled the shared object in place, which the pointer
    // comparison can't show.
    EXPECT_EQ(first->host, "first");

    ConfigUtil::ClearCache();
    EXPECT_FALSE(ConfigUtil::IsCached("server"));
    std::shared_ptr<ServerCfg> again = ConfigUtil::GetConfig<ServerCfg>("server");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->host, "second");
}

TEST_F(ConfigUtilTest, ACustomFolderReplacesTheConfigFolder) {
    WriteConfig(PackOut(), "server", R"({"host": "custom"})", "tables/");
    WriteConfig(PackOut(), "server", R"({"host": "default"})");
    // Here the folder has a slash at both ends, while WriteConfig takes it without the leading
    // one. Both bundles hold an asset called "server", so only the host tells the folders apart.
    std::shared_ptr<ServerCfg> server = ConfigUtil::GetConfig<ServerCfg>("server", "/tables/");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->host, "custom");
}

TEST_F(ConfigUtilTest, ReadsListsValuesAndTypesThatReadThemselves) {
    WriteConfig(PackOut(), "servers", R"([{"host": "a"}, {"host": "b", "port": 1}])");
    // 2147483648 is one above INT32_MAX and would wrap to INT32_MIN; -2147483649 is one below
    // INT32_MIN and would wrap to INT32_MAX. 18446744073709551615 is the largest unsigned 64-bit
    // value and would wrap to -1.
    WriteConfig(PackOut(), "levels", R"([10, 20, 30, 2147483648, -2147483649, 18446744073709551615])");
    // The inner quotes belong to the text: the whole document is one JSON string, not an object.
    WriteConfig(PackOut(), "motto", R"("keep going")");

    auto servers = ConfigUtil::GetConfig<std::vector<ServerCfg>>("servers");
    ASSERT_TRUE(servers);
    ASSERT_EQ(servers->size(), 2u);
    EXPECT_EQ((*servers)[1].host, "b");
    EXPECT_EQ((*servers)[1].port, 1);
    // The first element gives no port, so each list element starts from the struct's own defaults.
    EXPECT_EQ((*servers)[0].port, 80);

    auto levels = ConfigUtil::GetConfig<std::vector<int32_t>>("levels");
    ASSERT_TRUE(levels);
    // Out of range clamps, never wraps.
    EXPECT_EQ(*levels, (std::vector<int32_t>{10, 20, 30, INT32_MAX, INT32_MIN, INT32_MAX}));

    auto motto = ConfigUtil::GetConfig<Motto>("motto");
    ASSERT_TRUE(motto);
    EXPECT_EQ(motto->text, "keep going");
}

TEST_F(ConfigUtilTest, ABadOrMissingConfigurationIsReportedAndReadAgainLater) {
    // One way to fail: write prepares the file for the given name, reason is a piece of the
    // expected error, and what labels a failed check.
    struct Case {
        std::string what;
        std::function<void(const std::string& name)> write;
        std::string reason;
    };
    const std::filesystem::path out = PackOut();
    const std::vector<Case> cases = {
        {"no bundle", [](const std::string&) {}, "no bundle at"},
        {"not a bundle",
         [out](const std::string& name) {
             // An ofstream creates no folders, and this case writes its file without
             // BundleFixture.
             std::filesystem::create_directories(out / "config");
             std::ofstream(out / "config" / (name + ".ab")) << "not a zip";
         },
         "no bundle at"},
        {"no text asset",
         [out](const std::string& name) {
             // This bundle opens properly but holds only a texture, so the failure comes after
             // opening and the bundle still has to be closed.
             engine::testing::BundleFixture("config/" + name + ".ab")
                 .AddTexture("icon", engine::testing::EncodePng(1, 1, {1, 2, 3, 4}))
                 .WriteTo(out);
         },
         "no text asset"},
        {"empty text", [out](const std::string& name) { WriteConfig(out, name, ""); }, "no bytes in the text"},
        {"not JSON", [out](const std::string& name) { WriteConfig(out, name, "{host"); }, "is not JSON"},
        {"wrong shape", [out](const std::string& name) { WriteConfig(out, name, R"({"port": "eighty"})"); }, "eighty"},
        {"unknown member", [out](const std::string& name) { WriteConfig(out, name, R"({"hots": "x"})"); },
         "no member hots"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A fresh name for each case, bad0, bad1 and so on, keeps the file and cache entry of one
        // case from answering for the next.
        const std::string name = "bad" + std::to_string(index++);
        // Two neighbouring cases expect the same "no bundle at" text, so an old message would hide
        // a missing one.
        h.Console().Clear();
        c.write(name);
        EXPECT_FALSE(ConfigUtil::GetConfig<ServerCfg>(name)) << c.what;
        EXPECT_TRUE(NotFoundLogged(name)) << c.what;
        EXPECT_TRUE(Logged(engine::LogType::Error, c.reason)) << c.what;
        EXPECT_FALSE(ConfigUtil::IsCached(name)) << c.what;
        EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty()) << c.what;

        // Nothing was cached: a good file is read on the next call.
        WriteConfig(PackOut(), name, R"({"host": "fixed"})");
        std::shared_ptr<ServerCfg> fixed = ConfigUtil::GetConfig<ServerCfg>(name);
        ASSERT_TRUE(fixed) << c.what;
        EXPECT_EQ(fixed->host, "fixed");
    }
}

TEST_F(ConfigUtilTest, ATypeItCannotFillIsReported) {
    WriteConfig(PackOut(), "server", R"({"host": "a"})");
    WriteConfig(PackOut(), "loose", R"({"x": 1})");

    EXPECT_FALSE(ConfigUtil::GetConfig<Loose>("loose"));
    EXPECT_TRUE(NotFoundLogged("loose"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "type not registered"));

    // Puts "server" in the cache as a ServerCfg, which the mismatch below depends on.
    ASSERT_TRUE(ConfigUtil::GetConfig<ServerCfg>("server"));
    h.Console().Clear();
    // The name is cached as a ServerCfg: asking for another type is refused, the cached object stays.
    EXPECT_FALSE(ConfigUtil::GetConfig<Motto>("server"));
    EXPECT_TRUE(NotFoundLogged("server"));
    EXPECT_TRUE(ConfigUtil::GetConfig<ServerCfg>("server"));
}

}  // namespace
