#pragma once
// The remote-bundle tests' world: the loader's world in a remote build, one loopback HTTP server holding both content
// addresses ("/a" and "/b"), real bundle files served from it with their MD5s in the shipped manifest, and the
// remote statics put back around every test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "LoaderWorld.h"
#include "engine/core/Prefs.h"
#include "engine/testing/HttpServer.h"
#include "engine/testing/TempDir.h"
#include "foundation/Util/Md5Util.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/Base/Remote/HttpMassLoader.h"

namespace restest {

// Hosts the downloads' routines apart from the entry object, so a test can take it away.
struct DownloadHost : engine::Component {};

inline const char* kRemoteCfg =
    R"({"AppVersion": "1", "ResVersion": "3", "PatchVersion": "0", "ChatMuteTime": "0", "AppType": "2"})";

class RemoteResWorld : public LoaderWorld {
protected:
    using GlobalRes = Qy::Loader::GlobalRes;
    using HttpMassLoader = Qy::Loader::HttpMassLoader;
    using Task = std::shared_ptr<Qy::Loader::DownVo>;

    void SetUp() override {
        LoaderWorld::SetUp();
        StartApp();
    }

    void TearDown() override {
        // A failed case shows what the client logged.
        if (HasFailure()) {
            for (const engine::ConsoleEntry& entry : h.Console().Entries()) std::cerr << entry.message << "\n";
        }
        HttpMassLoader::Reset();
        GlobalRes::Reset();
        server.Stop();
        LoaderWorld::TearDown();
    }

    // What the start-up chain does before the remote manifest is read.
    void StartApp() {
        Qy::SystemConfig::Init(kRemoteCfg);
        Qy::SystemConfig::resStaticAddr = server.Url("/a");
        Qy::SystemConfig::resStaticAddr2 = server.Url("/b");
        GlobalRes::Reset();
        HttpMassLoader::Reset();
        downloadHost = engine::GameObject::Create("Downloads")->AddComponent<DownloadHost>();
        HttpMassLoader::Init(downloadHost);
    }

    // Quits and starts the application again on the same folders.
    void RestartApp() {
        HttpMassLoader::Reset();
        GlobalRes::Reset();
        ResetLoaderState();
        Qy::LoopManager::Dispose();
        h.Restart();
        host = engine::GameObject::Create("Main")->AddComponent<Ticker>();
        Plugins::Scripts::Util::RoutineUtil::Init(host);
        recorder = std::make_shared<RecordingLoader>();
        Qy::Loader::MassLoader::loader = recorder;
        StartApp();
    }

    // A real bundle file, built outside the pack-out folder; its bytes go to the server, its MD5 to the manifest.
    std::string Build(const std::string& name, const std::string& text) {
        const std::string path = engine::testing::BundleFixture(name).AddText(MainName(name), text).WriteTo(
            staging.Path() / std::to_string(++builds));
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string Md5(const std::string& bytes) { return Qy::Md5Util::CreateMd5(bytes); }

    // A bundle in the manifest, served at both addresses unless told otherwise.
    std::string Remote(const std::string& name, int version = 5, const std::string& text = "remote",
                       bool first = true, bool second = true) {
        const std::string bytes = Build(name, text + ":" + name);
        manifest[name] = {{"version", version}, {"md5", Md5(bytes)}};
        if (first) server.ServeBytes("/a/" + name, bytes);
        if (second) server.ServeBytes("/b/" + name, bytes);
        return bytes;
    }

    // The bundle already downloaded once, at this version.
    void Present(const std::string& name, int storedVersion) {
        WriteText(name, "present");
        if (storedVersion > 0) engine::Prefs::SetInt(name, storedVersion);
    }

    // Ships the manifest in the package and runs the start-up's remote step.
    void InitRemote() {
        const std::filesystem::path path = Package() / GlobalRes::REMOTE_RES_NAME;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << manifest.dump();
        bool done = false;
        GlobalRes::Init([&done] { done = true; });
        ASSERT_TRUE(h.RunUntil([&done] { return done; }));
    }

    // Frames are cheap and the network is not: waits are bounded by the wall clock, with engine time standing still
    // unless dt says otherwise, so no engine-time limit runs out while a test waits for a reply.
    bool RunUntil(const std::function<bool()>& condition, float dt = 0) {
        return h.RunUntil(condition, engine::testing::kNoFrameCap, engine::testing::kWallClockCap, dt);
    }

    // The paths asked for, in arrival order, with their queries.
    std::vector<std::string> Asked() const {
        std::vector<std::string> asked;
        for (const engine::testing::HttpRequestRecord& r : server.Log()) asked.push_back(r.path + "?" + r.query);
        return asked;
    }
    size_t AskedFor(const std::string& path) const {
        size_t n = 0;
        for (const engine::testing::HttpRequestRecord& r : server.Log()) n += r.path == path ? 1 : 0;
        return n;
    }

    // Every loader idle in the pool, no address remembered, nothing waiting, no temporary file left.
    void ExpectAllLoadersIdle() const {
        EXPECT_EQ(HttpMassLoader::pool.size(), static_cast<size_t>(HttpMassLoader::MAX_COUNT));
        EXPECT_EQ(std::set<std::shared_ptr<Qy::Loader::HttpLoader>>(HttpMassLoader::pool.begin(),
                                                                    HttpMassLoader::pool.end())
                      .size(),
                  static_cast<size_t>(HttpMassLoader::MAX_COUNT));
        EXPECT_TRUE(HttpMassLoader::inUse.empty());
        EXPECT_TRUE(HttpMassLoader::urlMap.empty());
        EXPECT_EQ(HttpMassLoader::waitList.Count(), 0);
        EXPECT_EQ(TempFiles(), 0u);
    }
    size_t TempFiles() const {
        const std::filesystem::path folder = std::filesystem::path(Qy::SystemConfig::DownPath) / "remote";
        std::error_code ec;
        if (!std::filesystem::exists(folder, ec)) return 0;
        size_t n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    std::string PackOutMd5(const std::string& name) const {
        return Qy::Md5Util::BuildFileMd5((PackOut() / name).string());
    }

    engine::testing::HttpServer server;
    engine::testing::TempDir staging{"vesk-remote"};
    int builds = 0;
    nlohmann::ordered_json manifest = nlohmann::ordered_json::object();
    DownloadHost* downloadHost = nullptr;
};

}  // namespace restest
