// The bundle loader: 1,000 small bundles with a dependency tree of depth 4 loaded through AssetLoader against plain
// reads of the same files, one pool sweep at three pool sizes, the memory 1,000 held bundles take, and a
// dependency manifest read and walked at two sizes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace {

namespace fs = std::filesystem;
using Qy::Loader::AssetLoader;
using Qy::Loader::AssetVo;
using Qy::Loader::DependMgr;
using Qy::Loader::MassLoader;
using Qy::Loader::ResPool;

constexpr int kBundles = 1'000;
// Bundle i needs bundle (i - 1) / 6: levels of 1, 6, 36, 216 and 741 bundles, so a leaf has 4 dependencies.
constexpr int kFanOut = 6;

std::string BundleName(int i) { return "ui/bench/b" + std::to_string(i) + ".ab"; }

// The routines' host; the scheduler is not ticked, so no sweep runs while loading.
class Host : public engine::Component {};

// One engine with the bundles and their manifest written to its pack-out folder.
class World {
public:
    World() {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
        Plugins::Scripts::Util::RoutineUtil::Init(engine::GameObject::Create("Main")->AddComponent<Host>());
        engine::AssetBundle::SetAsyncFrames(1);
        const fs::path packOut = Qy::SystemConfig::ResPathPackOut;
        std::map<std::string, std::vector<std::string>> deps;
        const std::string payload(512, 'x');
        for (int i = 0; i < kBundles; ++i) {
            const std::string name = BundleName(i);
            const std::string path =
                engine::testing::BundleFixture(name).AddText("b" + std::to_string(i), payload).WriteTo(packOut);
            paths.push_back(path);
            onDisk += fs::file_size(path);
            deps[name] = i == 0 ? std::vector<std::string>{} : std::vector<std::string>{BundleName((i - 1) / kFanOut)};
        }
        engine::testing::WriteManifestBundle(packOut, deps);
        h.Step(10.0f);  // so that a release time 6 s back is still after start-up
        bool done = false;
        DependMgr::Init([&done] { done = true; });
        h.RunUntil([&done] { return done; });
    }
    ~World() {
        Clear();
        DependMgr::manifest = nullptr;
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    // Every bundle through the loader, the scheduler's dependencies first; false when it did not finish.
    bool LoadAll() {
        int done = 0;
        for (int i = 0; i < kBundles; ++i) {
            AssetLoader::LoadAsset(BundleName(i), [&done](const std::shared_ptr<AssetVo>&) { ++done; });
        }
        return h.RunUntil([&done] { return done == kBundles && !MassLoader::HasActiveLoads(); }, 100'000,
                          std::chrono::seconds(60));
    }
    void Clear() {
        ResPool::Reset();
        MassLoader::Dispose();
    }

    engine::testing::Harness h;
    std::vector<std::string> paths;
    uintmax_t onDisk = 0;
};

// Made on first use, gone before the process's statics are.
std::unique_ptr<World> g_world;
World& TheWorld() {
    if (!g_world) g_world = std::make_unique<World>();
    return *g_world;
}

void BM_LoadBundlesThroughAssetLoader(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        if (!w.LoadAll()) state.SkipWithError("the loads did not finish");
        state.PauseTiming();
        w.Clear();
        state.ResumeTiming();
    }
    state.counters["per_bundle"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBundles,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: the same files read whole with open/read/close.
void BM_ReadFilesPlain(benchmark::State& state) {
    World& w = TheWorld();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& path : w.paths) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0) continue;
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<size_t>(n);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_bundle"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBundles,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Handles without files: the sweep looks at counts and release times only.
void FillPool(int64_t count, bool due) {
    const float now = engine::Time::RealtimeSinceStartup();
    for (int64_t i = 0; i < count; ++i) {
        auto vo = std::make_shared<AssetVo>("ui/sweep/h" + std::to_string(i) + ".ab");
        vo->SetReleaseTimeAt(due ? now - 6 : now + 10);
        ResPool::SetAsset(vo);
    }
}

void PerHandle(benchmark::State& state) {
    state.counters["per_handle"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The usual sweep: nothing is old enough, every handle is looked at.
void BM_SweepNothingDue(benchmark::State& state) {
    World& w = TheWorld();
    w.Clear();
    FillPool(state.range(0), false);
    for (auto _ : state) ResPool::CheckGC();
    if (ResPool::GetAssetVoCount() != state.range(0)) state.SkipWithError("the sweep destroyed a handle");
    w.Clear();
    PerHandle(state);
}

// Every handle old enough: one pass destroys them all.
void BM_SweepAllDue(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        w.Clear();
        FillPool(state.range(0), true);
        state.ResumeTiming();
        ResPool::CheckGC();
    }
    if (ResPool::GetAssetVoCount() != 0) state.SkipWithError("the sweep left handles");
    w.Clear();
    PerHandle(state);
}

struct MemoryFigures {
    double heapBytes = 0;
    double diskBytes = 0;
};
MemoryFigures g_memory;

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap taken by 1,000 loaded and held bundles (handles, pool entries, open archives and their indexes).
void BM_HoldBundlesMemory(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        w.Clear();
        malloc_trim(0);
        const size_t before = HeapInUse();
        if (!w.LoadAll()) state.SkipWithError("the loads did not finish");
        const size_t held = HeapInUse();
        g_memory.heapBytes = static_cast<double>(held) - static_cast<double>(before);
        g_memory.diskBytes = static_cast<double>(w.onDisk);
        state.PauseTiming();
        w.Clear();
        state.ResumeTiming();
    }
    state.counters["heap_bytes"] = g_memory.heapBytes;
    state.counters["disk_bytes"] = g_memory.diskBytes;
}

// A chain: b0 needs B1.AB, which needs B2.AB, ..., each dependency written in another case than its bundle.
std::string ChainManifest(int64_t bundles) {
    std::string text = R"({"bundles": {)";
    for (int64_t i = 0; i < bundles; ++i) {
        if (i > 0) text += ", ";
        text += "\"ui/chain/b" + std::to_string(i) + ".ab\": {\"deps\": [";
        if (i + 1 < bundles) text += "\"UI/Chain/B" + std::to_string(i + 1) + ".AB\"";
        text += "]}";
    }
    return text + "}}";
}

// The manifest read from its text, then every bundle's dependencies walked from the head of the chain.
void BM_LoadAndWalkManifest(benchmark::State& state) {
    TheWorld();  // the engine the manifest is tracked by
    const std::string text = ChainManifest(state.range(0));
    for (auto _ : state) {
        std::string error;
        const auto manifest = engine::AssetBundleManifest::FromJson("res.ab", text, error);
        if (!manifest ||
            manifest->GetAllDependencies("ui/chain/b0.ab").size() + 1 != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the manifest did not read or walk");
            break;
        }
        state.PauseTiming();
        engine::Object::DestroyImmediate(manifest.get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["per_bundle"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LoadBundlesThroughAssetLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFilesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepNothingDue)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_SweepAllDue)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_HoldBundlesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndWalkManifest)->Arg(2'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    const auto load = [](const SummaryReporter& r) {
        // Milliseconds per 1,000 bundles.
        const double loader = r.Median("BM_LoadBundlesThroughAssetLoader");
        const double plain = r.Median("BM_ReadFilesPlain");
        if (loader > 0 && plain > 0) {
            std::printf(
                "1,000 bundles through AssetLoader: %.2f ms (%.1f us each), plain read: %.2f ms, ratio %.2fx "
                "(goal: within 2x)\n",
                loader, loader * 1000 / kBundles, plain, loader / plain);
        }
    };
    const auto sweep = [](const SummaryReporter& r) {
        for (const char* name : {"BM_SweepNothingDue", "BM_SweepAllDue"}) {
            std::printf("%s per sweep (per handle):", name);
            for (const int n : {1'000, 10'000, 100'000}) {
                const double ns = r.Median(std::string(name) + "/" + std::to_string(n));
                if (ns > 0) std::printf("  %d: %.0f ns (%.3f ns)", n, ns, ns / n);
            }
            const double small = r.Median(std::string(name) + "/1000") / 1'000;
            const double large = r.Median(std::string(name) + "/100000") / 100'000;
            if (small > 0 && large > 0) {
                std::printf(", per handle 100,000 / 1,000: %.2fx (goal: within 1.5x)", large / small);
            }
            std::printf("\n");
        }
    };
    const auto memory = [](const SummaryReporter&) {
        if (g_memory.diskBytes > 0) {
            std::printf("1,000 held bundles: heap %.0f KiB against %.0f KiB on disk, ratio %.2fx\n",
                        g_memory.heapBytes / 1024, g_memory.diskBytes / 1024, g_memory.heapBytes / g_memory.diskBytes);
        }
    };
    const auto manifest = [](const SummaryReporter& r) {
        // Milliseconds per run, over the bundles of the run.
        const double small = r.Median("BM_LoadAndWalkManifest/2000") * 1e6 / 2'000;
        const double large = r.Median("BM_LoadAndWalkManifest/200000") * 1e6 / 200'000;
        if (small > 0 && large > 0) {
            std::printf(
                "manifest read and walked, per bundle: 2,000: %.0f ns, 200,000: %.0f ns, ratio %.2fx "
                "(target <= 2x)\n",
                small, large, large / small);
        }
    };
    const int status = vesk::bench::RunWithSummaries(argc, argv, {load, sweep, memory, manifest});
    g_world.reset();
    return status;
}
