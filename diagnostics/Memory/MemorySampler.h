#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Profiler.h"

namespace Qy::Diagnostics {

// One kind of loaded object: how many there are and what they take at run time.
struct KindFigure {
    int32_t count = 0;
    int64_t bytes = 0;
};

// What one memory sample found; bytes unless said otherwise.
struct MemorySample {
    int64_t totalReserved = 0;
    int64_t totalAllocated = 0;
    int64_t totalUnused = 0;
    int64_t usedHeap = 0;
    int64_t tempAllocator = 0;
    int64_t managedHeap = 0;
    int64_t managedUsed = 0;
    std::array<KindFigure, engine::kLoadedKindCount> kinds{};
    // The engine's total texture memory.
    int64_t textureMemory = 0;
    // "ResMgr.getLuaMem"'s answer, in KB; none when no running script defines it.
    std::optional<double> luaKb;
    // The script binding's held-object map: none without a running Lua client.
    std::optional<int32_t> luaBindCount;
    int32_t luaBindNullNum = 0;  // its entries whose object has been destroyed

    const KindFigure& Of(engine::LoadedKind kind) const { return kinds[static_cast<size_t>(kind)]; }
};

// The one sampler behind the memory panel, the debugger window's Memory tab and the profile
// reporter: the engine's figures, every loaded object by kind, the Lua memory and the binding's
// held objects, each computed here. Main thread only.
class MemorySampler {
public:
    // Bytes to MB.
    static constexpr double kRate = 1.0 / 1048576;

    static MemorySample Take();
    // The steps of Take, for callers that want only some.
    static void SampleFigures(MemorySample& sample);
    static void SampleObjects(MemorySample& sample);
    static void SampleLua(MemorySample& sample);

    // The held-object map as the dump writes it: the count and "个数据：\n", a rule of 54 "=", then
    // per entry n (from 1) "-key:" the object's text, "(" its type ")" for a destroyed object,
    // " id:" its id and "\n", and the rule again. None without a running Lua client.
    static std::optional<std::string> DumpLuaBinding();
};

}  // namespace Qy::Diagnostics
