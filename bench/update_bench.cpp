// The update step's own work on one patch: download (HEAD, ranged GET into the file), MD5 check and
// unpack of a 50 MiB archive of 2,000 files from the loopback content server, against the curl and
// unzip commands doing the download and the unpack of the same archive in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/Zip.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/ApkUpdate/PackDownload.h"
#include "tools/vesk-devserver/DevServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
// Integer division rounds 26,214.4 down to 26,214, so the 2,000 files hold 52,428,000 bytes
// together, 800 short of 50 MiB.
constexpr size_t kFileBytes = size_t{50} * 1024 * 1024 / kFiles;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr const char* kArchive = "vesk_1_1_1.zip";

// Lives on main's stack for the whole run. Members are destroyed in reverse order, so the server
// goes before the directory object whose content folder it serves.
struct World {
    engine::testing::TempDir dir{"vesk-update-bench"};
    std::unique_ptr<vesk::devserver::DevServer> server;
    std::string md5;
    double archiveMiB = 0;

    fs::path Content() const { return dir.Path() / "content"; }
    fs::path Down() const { return dir.Path() / "down"; }
    fs::path Out() const { return dir.Path() / "packout"; }
};
// Borrowed pointer to main's World. The benchmarks and Clean dereference it without a check, so it
// has to be set before the first benchmark runs.
World* g_world = nullptr;

// Patch archives hold bundles, which are compressed already: the entries' bytes are random and
// deflated as the packer would, so the archive is about as large as what it unpacks to.
void BuildArchive(const fs::path& path) {
    // ZIP_CREATE makes the archive file but not its parent folders.
    fs::create_directories(path.parent_path());
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("zip_open failed");
    // The fixed seed gives the same bytes in every run, so the archive's content does not vary
    // between measurements.
    std::mt19937_64 random(7);
    // Has to outlive zip_close: libzip keeps only pointers to these buffers and reads them while
    // closing. Sizing the vector up front also keeps the strings from moving while later entries
    // are added.
    std::vector<std::string> contents(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        std::string& bytes = contents[i];
        bytes.resize(kFileBytes);
        // Fills whole 8-byte words only. With 26,214 bytes that is 3,276 words, and the last 6
        // bytes keep the zeros from resize.
        for (size_t j = 0; j + 8 <= bytes.size(); j += 8) {
            const uint64_t word = random();
            std::memcpy(bytes.data() + j, &word, 8);
        }
        // Spreads the entries over 40 folders of 50 files each; entry 41, for example, becomes
        // ui/folder1/bundle41.ab.
        const std::string name = "ui/folder" + std::to_string(i % 40) + "/bundle" + std::to_string(i) + ".ab";
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed");
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    // The entries are compressed and written here, not in zip_file_add, so read, deflate and disk
    // errors first show in this result.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// Gives both benchmarks the same empty start. A folder that does not exist is no error for
// remove_all, which covers the first round. Only the download folder is made again; the unpack
// target is left absent.
void Clean() {
    std::error_code ec;
    fs::remove_all(g_world->Down(), ec);
    fs::remove_all(g_world->Out(), ec);
    fs::create_directories(g_world->Down());
}

// Takes the arguments by value because argv needs writable pointers, which stay valid while this
// copy lives. The result is true only for a normal exit with code 0; a failed spawn, a signal or
// any other exit code gives false.
bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Does for this benchmark what the Main component does in the client: it ticks the scheduler as
// the engine steps its frames.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// kIsRate divides the total by the measured time, so 10 iterations of a 50 MiB archive in 5 s show
// as 100 MiB/s. Paused time is not part of it.
void CountBytes(benchmark::State& state) {
    state.counters["MiB_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * g_world->archiveMiB, benchmark::Counter::kIsRate);
}

void BM_Update_Vesk(benchmark::State& state) {
    engine::testing::Harness h;
    Assets::Plugins::Scripts::Comlib::GLog::InitLog();
    Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
    auto* host = engine::GameObject::Create("Main")->AddComponent<Ticker>();
    Plugins::Scripts::Util::RoutineUtil::Init(host);
    engine::Engine& e = h.GetEngine();
    const std::string url = g_world->server->ContentUrl(kArchive);
    const std::string local = (g_world->Down() / kArchive).string();
    for (auto _ : state) {
        // The clock stands still during the cleanup, so deleting 2,000 unpacked files does not
        // count as update work.
        state.PauseTiming();
        Clean();
        Qy::PackDownload::Clear();
        state.ResumeTiming();

        // The callbacks hold references to these two locals, so the loop below has to keep
        // stepping until one of them has fired. Leaving it earlier would let a late callback write
        // to dead variables.
        bool done = false, failed = false;
        auto task = std::make_shared<Qy::DownTask>(url, local, g_world->md5);
        Qy::PackDownload::AddTask(task);
        Qy::PackDownload::StartDownload([&] { done = true; }, [&] { failed = true; });
        while (!done && !failed) e.Step(1.0f / 60);
        if (failed) {
            state.SkipWithError("download failed");
            break;
        }
        // Read straight after UnZip with no frame stepped between, so the check relies on the
        // callback having run by then. If only the error callback runs, the count stays 0 and the
        // message goes into the skip text.
        int64_t files = 0;
        std::string error;
        Assets::Plugins::Scripts::Comlib::Tools::Zip::UnZip(
            local, g_world->Out().string(), nullptr,
            [&](const std::vector<std::string>& entries) { files = static_cast<int64_t>(entries.size()); },
            [&](const std::string& message) { error = message; });
        // BuildArchive adds no folder entries of its own, so a full unpack reports exactly 2,000.
        if (files != kFiles) {
            state.SkipWithError(("unpack failed: " + error).c_str());
            break;
        }
    }
    CountBytes(state);
    // The library may call this function several times while it settles on an iteration count, and
    // these services are shared by the process. The failure paths above use break, not return, so
    // that they pass through here too.
    Qy::PackDownload::Clear();
    Qy::LoopManager::Dispose();
    Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
}

void BM_Update_CurlUnzip(benchmark::State& state) {
    const std::string url = g_world->server->ContentUrl(kArchive);
    const std::string local = (g_world->Down() / kArchive).string();
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        state.ResumeTiming();
        // --fail turns an HTTP error into a non-zero exit, and unzip then does not start. Both
        // process starts are inside the measured time, and no MD5 check is made on this side.
        if (!Run({"curl", "-s", "--fail", "-o", local, url}) ||
            !Run({"unzip", "-q", "-o", local, "-d", g_world->Out().string()})) {
            state.SkipWithError("curl or unzip failed (scripts/install-deps.sh installs both)");
            break;
        }
    }
    CountBytes(state);
}

}  // namespace

// Real time is needed for a fair comparison, because the curl and unzip work happens in child
// processes whose CPU time is not counted for this one.
BENCHMARK(BM_Update_Vesk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Update_CurlUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv) {
    World world;
    BuildArchive(world.Content() / kArchive);
    // Taken from the finished file, so the rates refer to the bytes actually transferred, not to
    // the nominal 50 MiB.
    world.archiveMiB = static_cast<double>(fs::file_size(world.Content() / kArchive)) / kMiB;
    world.md5 = Qy::Md5Util::BuildFileMd5((world.Content() / kArchive).string());
    world.server = std::make_unique<vesk::devserver::DevServer>(
        vesk::devserver::DevServerOptions{.root = world.Content().string()});
    g_world = &world;
    const int result = vesk::bench::RunWithSummaries(
        argc, argv, {[](const vesk::bench::SummaryReporter& r) {
            // Both figures are times, so a ratio above 1 means ours is slower. With a 50 MiB
            // archive, 500 ms against 400 ms prints 100 and 125 MiB/s and a ratio of 1.25.
            const double ours = r.Best("BM_Update_Vesk"), theirs = r.Best("BM_Update_CurlUnzip");
            if (ours <= 0 || theirs <= 0) return;
            // Best() is in the benchmarks' unit, milliseconds.
            std::printf(
                "update of a %.1f MiB archive of %d files: ours (download, MD5, unpack) %.0f MiB/s, "
                "curl + unzip %.0f MiB/s, ratio %.2fx (target <= 1.5x)\n",
                g_world->archiveMiB, kFiles, g_world->archiveMiB / (ours / 1000), g_world->archiveMiB / (theirs / 1000),
                ours / theirs);
        }});
    g_world = nullptr;
    return result;
}
