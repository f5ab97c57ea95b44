#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bundletool {

// A problem with the sources, naming the file or folder it is in.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuildOptions {
    // Remove the .ab files under the output folder that this build did not write.
    bool removeStale = false;
};

struct BuildResult {
    struct Bundle {
        std::string name;  // "ui/login.ab"
        size_t assets = 0;
        std::vector<std::string> deps;
    };
    std::vector<Bundle> bundles;  // by name
    std::vector<std::string> warnings;
    std::vector<std::string> removed;  // stale bundles, with removeStale
};

// Builds a folder of sources into bundles and their dependency manifest (docs/bundles.md):
// every folder below `source` that holds asset files becomes the bundle "<its lower-case path>.ab",
// its files the assets, named by their file names without the type's extension; "<picture>.sprites.json"
// beside a picture is its sprite sheet (engine/assets/SpriteSheet.h), stored with it; an optional
// deps.json lists the bundles it needs. Every asset is decoded first, so a bad source stops the build
// before anything is written. The manifest goes to "res.ab". Throws BuildError.
BuildResult BuildFolder(const std::filesystem::path& source, const std::filesystem::path& out,
                        const BuildOptions& options = {});

}  // namespace bundletool
