/*
 * Builds the table of layer names and answers lookups in both directions. The constructor sets the
 * built-in names, then lays the game's file over the higher slots; after that the table is only
 * read. The static LayerMask calls go through the running engine's LayerNames service, so they
 * need an engine instance.
 */
#include "engine/physics/LayerMask.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

void ReadGameLayers(const std::filesystem::path& file, std::array<std::string, 32>& names) {
    std::error_code ec;
    // A game without the file just keeps the built-in names, with no error; the error_code form
    // keeps a failed lookup from throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const std::exception& e) {
        Console::Error(file.string() + " is not JSON: " + e.what());
        return;
    }
    if (!json.is_object()) {
        Console::Error(file.string() + " must map layer numbers to names");
        return;
    }
    for (const auto& [key, name] : json.items()) {
        int32_t layer = -1;
        try {
            size_t used = 0;
            layer = std::stoi(key, &used);
            // stoi stops at the first character that is not a digit, so "9x" gives 9 with one
            // character of two used and is refused. A key that it cannot read or that overflows
            // throws, which leaves -1 for the range check below.
            if (used != key.size()) layer = -1;
        } catch (const std::exception&) {
        }
        if (layer < LayerNames::kFirstGameLayer || layer > 31 || !name.is_string() || name.get<std::string>().empty()) {
            Console::Error(file.string() + ": layer \"" + key + "\" is not a game layer (8 to 31) with a name");
            continue;
        }
        names[static_cast<size_t>(layer)] = name.get<std::string>();
    }
}

LayerNames& Names() { return Engine::Instance().Service<LayerNames>(); }

}  // namespace

LayerNames::LayerNames(Engine& engine) {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
    ReadGameLayers(std::filesystem::path(engine.GetFacts().dataPath) / kFileName, _names);
}

int32_t LayerNames::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (size_t i = 0; i < _names.size(); ++i) {
        if (_names[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string LayerNames::LayerToName(int32_t layer) const {
    return layer >= 0 && layer < 32 ? _names[static_cast<size_t>(layer)] : std::string();
}

int32_t LayerMask::NameToLayer(std::string_view name) { return Names().NameToLayer(name); }

std::string LayerMask::LayerToName(int32_t layer) { return Names().LayerToName(layer); }

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    const LayerNames& table = Names();
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int32_t layer = table.NameToLayer(name);
        // The shift is unsigned so that layer 31 is well defined; "Default" and "UI" give 1 | 32 =
        // 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

}  // namespace engine
