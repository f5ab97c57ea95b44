/*
 * Turns names without extension into files under one folder, and the files into text, template or
 * texture assets. Plain loads match whatever extension is there, while templates and textures try
 * a fixed list; both check the name first. The asynchronous load and the unloading of unused
 * assets put their work in a pump hook and complete the returned operation after it. Nothing is
 * cached here, so a repeated load reads the file again.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "engine/assets/AssetStore.h"
#include "engine/assets/PumpTask.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A name may carry folders ("config/preload"); it never leaves the resources folder.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Parts are compared whole, so "a..b" passes and "a/../b" is refused.
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

// Looks in the one folder the name points into, not below it, and gives an empty path when nothing
// fits. With preload.json and preload.txt both there, "preload" gives the .json, the first in path
// order.
fs::path FindFile(std::string_view name) {
    if (!IsSafeName(name)) return {};
    const fs::path wanted = fs::path(Resources::Folder()) / fs::path(name);
    std::error_code ec;
    const fs::path folder = wanted.parent_path();
    if (!fs::is_directory(folder, ec)) return {};
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path& p = entry.path();
        // stem() drops only the last extension: "hero.prefab.json" answers to "hero.prefab", not
        // to "hero".
        if (p.stem() == wanted.filename() && p.has_extension()) matches.push_back(p);
    }
    if (matches.empty()) return {};
    std::sort(matches.begin(), matches.end());  // the same file on every run when several match
    return matches.front();
}

bool ReadBytes(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The asset takes the last part of the name, so "config/preload" becomes "preload". When no file
// matches, the result is null with no console message.
std::shared_ptr<TextAsset> LoadFile(std::string_view name) {
    const fs::path path = FindFile(name);
    if (path.empty()) return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes)) return nullptr;
    return MakeAsset<TextAsset>(fs::path(name).filename().string(), std::move(bytes));
}

// The bytes of "<name><extension>" for the first extension that names a regular file; none when
// there is no such file, or (reported) when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWithExtension(std::string_view name,
                                                      std::initializer_list<const char*> extensions) {
    if (!IsSafeName(name)) return std::nullopt;
    const fs::path base = fs::path(Resources::Folder()) / fs::path(name);
    std::error_code ec;
    for (const char* extension : extensions) {
        fs::path candidate = base;
        // += appends to the text, so dots in the name survive: "hero.v2" becomes "hero.v2.png".
        candidate += extension;
        if (!fs::is_regular_file(candidate, ec)) continue;
        std::vector<uint8_t> bytes;
        if (ReadBytes(candidate, bytes)) return bytes;
        // A file that exists but cannot be read ends the search; later extensions are not tried in
        // its place.
        Console::Error("Resources: cannot read " + candidate.string());
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<GameObjectTemplate> Resources::LoadTemplate(std::string_view name) {
    const auto bytes = ReadWithExtension(name, {".prefab.json"});
    if (!bytes) return nullptr;
    std::string error;
    auto asset = GameObjectTemplate::FromJson(
        fs::path(name).filename().string(),
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!asset) Console::Error("Resources: template " + std::string(name) + ": " + error);
    return asset;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view name) {
    // The order is the preference: with hero.png and hero.jpg both present, the .png is used.
    const auto bytes = ReadWithExtension(name, {".png", ".jpg", ".jpeg"});
    if (!bytes) return nullptr;
    std::string error;
    auto texture = Texture2D::Decode(fs::path(name).filename().string(), *bytes, error);
    if (!texture) Console::Error("Resources: texture " + std::string(name) + ": " + error);
    return texture;
}

std::string Resources::Folder() { return (fs::path(Application::DataPath()) / "Resources").string(); }

std::shared_ptr<TextAsset> Resources::Load(std::string_view name) { return LoadFile(name); }

// The hook removes itself on its first run, so the file is read once. `key` is a copy of its own,
// since the caller's view may be gone by then.
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view name) {
    auto request = std::make_shared<ResourceRequest>();
    Engine& engine = Engine::Instance();
    auto hookId = std::make_shared<int32_t>(0);
    *hookId = engine.AddFrameHook(FramePhase::Pump, [request, hookId, key = std::string(name)] {
        Engine::Instance().RemoveFrameHook(*hookId);
        // Set before Complete, so whoever acts on completion finds the asset; a missing file
        // completes too, with null.
        request->_asset = LoadFile(key);
        request->Complete();
    });
    return request;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    RunInPump(1, [operation] {
        Engine::Instance().Service<AssetStore>().UnloadUnused();
        operation->Complete();
    });
    return operation;
}

int32_t Resources::AddCollectHook(std::function<void()> hook) {
    return Engine::Instance().Service<AssetStore>().AddCollectHook(std::move(hook));
}

void Resources::RemoveCollectHook(int32_t id) { Engine::Instance().Service<AssetStore>().RemoveCollectHook(id); }

}  // namespace engine
