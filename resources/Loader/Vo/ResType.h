#pragma once

#include <cstdint>

namespace Qy::Loader {

// How long a loaded bundle stays: DEFAULT bundles are swept once unreferenced, KEEP ones stay for the process.
enum class LoadType : int32_t { DEFAULT = 0, KEEP = 1 };

// Request priorities of the loader; a larger number is served first.
struct Priority {
    static constexpr int32_t SILENT = -1;
    static constexpr int32_t DEFAULT = 0;
    static constexpr int32_t SHADER = 100;
    static constexpr int32_t AUDIO = 200;
    static constexpr int32_t EFFECT = 300;
    static constexpr int32_t SKELETON = 300;
    static constexpr int32_t UNIT = 400;
    static constexpr int32_t MAP = 500;
    static constexpr int32_t MYROLE = 600;
    static constexpr int32_t UI = 700;
    static constexpr int32_t NOW = 10000;
};

// A bundle's kind, read from its name's prefix; CODE is never assigned.
enum class ResType : int32_t {
    AUDIO = 0,
    CODE = 1,
    JSON = 2,
    EFFECT = 3,
    FONT = 4,
    LUASCRIPT = 5,
    MAP = 6,
    OTHER = 7,
    SHADER = 8,
    UNIT = 9,
    UI = 10,
    UNKNOWN = 11,
};

}  // namespace Qy::Loader
