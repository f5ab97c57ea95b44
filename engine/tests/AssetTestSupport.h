#pragma once
// The world the asset tests share: a live engine and a folder of bundles written for the case.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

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

// Makes the central and the local header of the zip entry `file` claim `size` uncompressed bytes; false when the
// archive (one without a comment, as the writers here make it) has no such entry.
inline bool ClaimSize(std::string& zip, std::string_view file, uint32_t size) {
    const auto get = [&zip](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(zip[at + i]);
        return value;
    };
    const auto put = [&zip](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>(value >> (8 * i));
    };
    if (zip.size() < 22) return false;
    const size_t end = zip.size() - 22;
    size_t at = get(end + 16, 4);
    for (uint32_t i = 0, count = get(end + 10, 2); i < count && at + 46 <= end; ++i) {
        const size_t nameLength = get(at + 28, 2);
        if (std::string_view(zip).substr(at + 46, nameLength) == file) {
            put(at + 24, size);
            put(get(at + 42, 4) + 22, size);
            return true;
        }
        at += 46 + nameLength + get(at + 30, 2) + get(at + 32, 2);
    }
    return false;
}

// What `work` returns when run in a child process, and by how many bytes it raised the child's peak resident
// memory above what the child had when it began: a figure of everything the work touched, libraries included.
struct InChild {
    std::string result;
    int64_t peakGrowth = -1;  // -1 when the child died before it could tell
};

inline InChild RunInChild(const std::function<std::string()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const auto peak = [] {
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            return int64_t{usage.ru_maxrss} * 1024;
        };
        const int64_t before = peak();
        const std::string result = work();
        const int64_t growth = peak() - before;
        std::string message(sizeof growth, '\0');
        std::memcpy(message.data(), &growth, sizeof growth);
        message += result;
        for (size_t done = 0; done < message.size();) {
            const ssize_t n = ::write(ends[1], message.data() + done, message.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // No destructors or exit handlers: they belong to the parent.
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            message.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(ends[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    InChild out;
    if (message.size() < sizeof out.peakGrowth) return out;
    std::memcpy(&out.peakGrowth, message.data(), sizeof out.peakGrowth);
    out.result = message.substr(sizeof out.peakGrowth);
    return out;
}

}  // namespace assettest
