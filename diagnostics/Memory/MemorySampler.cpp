/*
 * Fills a MemorySample in three steps that Take runs in turn on a fresh sample: the profiler's
 * figures, one walk over the loaded objects, and the Lua side. The steps share nothing but the
 * sample, and each overwrites or clears the fields it owns, so one can be run again on an old
 * sample. DumpLuaBinding walks the same held-object map as SampleLua, under the same check for a
 * live runtime, but writes it as text.
 */
#include "diagnostics/Memory/MemorySampler.h"

#include <string_view>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "engine/assets/Texture.h"
#include "engine/lua/LuaHeldObjects.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaRuntime.h"

namespace Qy::Diagnostics {

using engine::LoadedKind;
using engine::Profiler;
using engine::ProfilerFigure;
using Script::LuaBind::Join::LuaEngine;

void MemorySampler::SampleFigures(MemorySample& sample) {
    // One call fetches all the figures; the enum values serve as indexes into the array, so they
    // must stay within its seven places.
    const std::array<int64_t, 7> figures = Profiler::GetFigures();
    auto figure = [&](ProfilerFigure which) { return figures[static_cast<size_t>(which)]; };
    sample.totalReserved = figure(ProfilerFigure::TotalReserved);
    sample.totalAllocated = figure(ProfilerFigure::TotalAllocated);
    sample.totalUnused = figure(ProfilerFigure::TotalUnusedReserved);
    sample.usedHeap = figure(ProfilerFigure::UsedHeap);
    sample.tempAllocator = figure(ProfilerFigure::TempAllocator);
    sample.managedHeap = figure(ProfilerFigure::ManagedHeap);
    sample.managedUsed = figure(ProfilerFigure::ManagedUsed);
}

void MemorySampler::SampleObjects(MemorySample& sample) {
    // The walk below adds to these totals, so without the reset a reused sample would count its
    // objects twice.
    sample.kinds = {};
    sample.textureMemory = 0;
    // One walk over everything loaded, not one per kind; the texture memory comes with it.
    Profiler::ForEachLoaded([&](LoadedKind kind, const engine::Object& object) {
        KindFigure& figure = sample.kinds[static_cast<size_t>(kind)];
        ++figure.count;
        const int64_t bytes = Profiler::RuntimeSize(kind, object);
        figure.bytes += bytes;
        // The cast to Texture rests on the kind just tested. This total is kept apart from the
        // Texture kind's bytes, which come from RuntimeSize instead.
        if (kind == LoadedKind::Texture)
            sample.textureMemory += Profiler::TextureBytes(static_cast<const engine::Texture&>(object));
    });
}

void MemorySampler::SampleLua(MemorySample& sample) {
    LuaEngine& lua = LuaEngine::Instance();
    sample.luaKb.reset();
    // A missing function makes the reference false and leaves luaKb without a value, which a
    // reader can tell from a real answer of 0.
    if (const engine::lua::LuaFunctionRef getLuaMem = lua.GetFunction("ResMgr.getLuaMem")) {
        sample.luaKb = getLuaMem.CallFor<double>();
    }
    sample.luaBindCount.reset();
    sample.luaBindNullNum = 0;
    const engine::lua::LuaRuntime* runtime = lua.luaTranslator();
    // Leaving here keeps the memory figure found above but reports no binding count, which differs
    // from a count of 0 for a live runtime holding nothing.
    if (!runtime || runtime->IsDisposed()) return;
    int32_t count = 0, destroyed = 0;
    engine::lua::ForEachHeldObject(*runtime, [&](const engine::lua::HeldObject& entry) {
        ++count;
        if (entry.destroyed) ++destroyed;
    });
    sample.luaBindCount = count;
    sample.luaBindNullNum = destroyed;
}

MemorySample MemorySampler::Take() {
    MemorySample sample;
    SampleFigures(sample);
    SampleObjects(sample);
    SampleLua(sample);
    return sample;
}

std::optional<std::string> MemorySampler::DumpLuaBinding() {
    const engine::lua::LuaRuntime* runtime = LuaEngine::Instance().luaTranslator();
    if (!runtime || runtime->IsDisposed()) return std::nullopt;
    // Parentheses matter: braces would pick the character-list constructor and give a
    // two-character string.
    const std::string rule(54, '=');
    std::string body;
    int32_t n = 0;
    engine::lua::ForEachHeldObject(*runtime, [&](const engine::lua::HeldObject& entry) {
        ++n;
        body += std::to_string(n) + "-key:" + entry.text;
        // Every entry is an engine object: only a destroyed one, whose text says nothing, names its type.
        if (entry.destroyed) body += "(" + entry.type + ")";
        body += " id:" + std::to_string(entry.id) + "\n";
    });
    // The count stands first in the text but is known only after the walk, so the entries are
    // gathered in body beforehand.
    return std::to_string(n) + "个数据：\n" + rule + "\n" + body + rule + "\n";
}

}  // namespace Qy::Diagnostics
