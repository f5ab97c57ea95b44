#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ScriptCall.h"

namespace engine {

// The kinds of loaded object the memory queries tell apart.
enum class LoadedKind : uint8_t {
    Texture,  // Texture2D and RenderTexture assets
    Mesh,
    GameObject,  // every scene object, inactive ones included
    Material,
    Animation,    // animator components
    AssetBundle,  // open bundles
    Shader,
    Font,       // the headless engine loads none
    AudioClip,  // the clips the scene's audio sources hold
    Component,  // every component, the transforms included
    TextAsset,
    ScriptObject,  // the headless engine has no such objects
};
inline constexpr int kLoadedKindCount = 12;

// The allocator figures, in bytes.
enum class ProfilerFigure : uint8_t {
    TotalReserved,        // what the process's allocator holds from the system
    TotalAllocated,       // what of it is in use
    TotalUnusedReserved,  // held but free
    UsedHeap,             // the engine's heap in use: the allocated figure here
    TempAllocator,        // no frame allocator stands behind it: 0
    ManagedHeap,          // no managed runtime: 0
    ManagedUsed,          // likewise 0
};

// The engine's memory queries. The figures come from the process's allocator (glibc's statistics)
// where it has them and are 0 where nothing stands behind them; each can be set for the running
// engine, as a device would report it. Loaded objects are what the engine holds live: the asset
// store's assets, the scene's objects and components, the open bundles and the clips of the
// scene's audio sources. Main thread only.
class Texture;

class Profiler {
public:
    static int64_t GetFigure(ProfilerFigure figure);
    // Every figure, by ProfilerFigure's order, reading the allocator's statistics once.
    static std::array<int64_t, 7> GetFigures();
    // Set: the running engine reports `bytes` from now on; none puts the process's figure back.
    static void SetFigure(ProfilerFigure figure, std::optional<int64_t> bytes);

    static int64_t GetTotalReservedMemoryLong() { return GetFigure(ProfilerFigure::TotalReserved); }
    static int64_t GetTotalAllocatedMemoryLong() { return GetFigure(ProfilerFigure::TotalAllocated); }
    static int64_t GetTotalUnusedReservedMemoryLong() { return GetFigure(ProfilerFigure::TotalUnusedReserved); }
    static int64_t usedHeapSizeLong() { return GetFigure(ProfilerFigure::UsedHeap); }
    static int64_t GetTempAllocatorSize() { return GetFigure(ProfilerFigure::TempAllocator); }
    static int64_t GetMonoHeapSizeLong() { return GetFigure(ProfilerFigure::ManagedHeap); }
    static int64_t GetMonoUsedSizeLong() { return GetFigure(ProfilerFigure::ManagedUsed); }

    // An object's size at run time: what its own data takes (pixels, vertices, samples, text,
    // names) plus a fixed overhead per kind for the object itself (see kOverhead).
    static int64_t GetRuntimeMemorySizeLong(const Object* object);
    // The same for an object whose kind is known (as ForEachLoaded gives it), without looking the
    // kind up again.
    static int64_t RuntimeSize(LoadedKind kind, const Object& object);
    // A texture's pixel data (four bytes a pixel and the depth buffer's for a render texture).
    static int64_t TextureBytes(const Texture& texture);
    // The pixel data of every loaded texture.
    static int64_t CurrentTextureMemory();

    // Every loaded object with its kind, each once: assets, then the scene depth first from its roots
    // (each object, then its components), then bundles and clips. Objects of no kind are skipped.
    static void ForEachLoaded(reflect::FunctionRef<void(LoadedKind, const Object&)> visit);
    static std::vector<const Object*> FindObjectsOfKind(LoadedKind kind);

    // Bytes added per object of a kind, for what it keeps besides its data.
    static int64_t Overhead(LoadedKind kind);
};

}  // namespace engine
