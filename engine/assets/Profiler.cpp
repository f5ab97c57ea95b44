/*
 * Answers two kinds of memory question: what the process's allocator holds, and what each loaded
 * object takes. Allocator figures are read from glibc, then overlaid with the values set for the
 * current engine. Object sizes are estimates built from a LoadedKind: the kind selects a fixed
 * overhead and the cast used to measure the data, and the name's length is added. ForEachLoaded
 * supplies objects with their kinds from the asset store, the scene, the open bundles and the
 * clips met in the scene, so RuntimeSize can be called on them without another lookup.
 */
#include "engine/assets/Profiler.h"

#include <malloc.h>

#include <array>
#include <typeinfo>
#include <unordered_set>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// Has to equal the number of ProfilerFigure values, because those index the arrays directly. The
// header writes the same 7 out in GetFigures, so the two change together.
constexpr int kFigureCount = 7;

// The figures set for one engine.
struct ProfilerOverrides {
    explicit ProfilerOverrides(Engine&) {}
    // An empty entry leaves the process's figure in place; an entry set to 0 reports 0.
    std::array<std::optional<int64_t>, kFigureCount> figures;
};

// The process's figures: glibc's statistics walk the allocator's free lists, so they are read once
// for all seven.
std::array<int64_t, kFigureCount> ProcessFigures() {
    // Blocks that malloc maps on their own are counted in hblkhd and not in arena or uordblks, so
    // both totals add it. With arena 100, hblkhd 50, uordblks 70 and fordblks 30, reserved is 150,
    // allocated 120 and unused 30.
    const struct mallinfo2 info = mallinfo2();
    const auto allocated = static_cast<int64_t>(info.uordblks + info.hblkhd);
    std::array<int64_t, kFigureCount> figures{};
    figures[static_cast<int>(ProfilerFigure::TotalReserved)] = static_cast<int64_t>(info.arena + info.hblkhd);
    figures[static_cast<int>(ProfilerFigure::TotalAllocated)] = allocated;
    figures[static_cast<int>(ProfilerFigure::TotalUnusedReserved)] = static_cast<int64_t>(info.fordblks);
    figures[static_cast<int>(ProfilerFigure::UsedHeap)] = allocated;
    // TempAllocator, ManagedHeap and ManagedUsed: nothing stands behind them.
    return figures;
}

int64_t PixelBytes(const Texture& texture) {
    // Exact types first: the walk asks this of every texture.
    if (typeid(texture) == typeid(Texture2D)) {
        return static_cast<int64_t>(static_cast<const Texture2D&>(texture).GetRawTextureData().size());
    }
    // Reached by classes derived from Texture2D, which the exact test above does not match.
    if (const auto* t2d = dynamic_cast<const Texture2D*>(&texture)) {
        return static_cast<int64_t>(t2d->GetRawTextureData().size());
    }
    // A render texture: four bytes a pixel, and its depth buffer's.
    const int64_t pixels = static_cast<int64_t>(texture.Width()) * texture.Height();
    const auto* rt = dynamic_cast<const RenderTexture*>(&texture);
    // Depth() is in bits, hence the division. A 256 by 256 render texture with depth 24 takes
    // 65536 * (4 + 3) = 458752 bytes; without depth it takes 262144.
    return pixels * (4 + (rt ? rt->Depth() / 8 : 0));
}

// The asset's kind among the queried ones; none for templates, scenes, sprites and the like.
std::optional<LoadedKind> KindOf(const Asset& asset) {
    switch (asset.Kind()) {
        case AssetKind::Texture:
            return LoadedKind::Texture;
        case AssetKind::Mesh:
            return LoadedKind::Mesh;
        case AssetKind::Material:
            return LoadedKind::Material;
        case AssetKind::Shader:
            return LoadedKind::Shader;
        case AssetKind::Text:
            return LoadedKind::TextAsset;
        // Assets that report Any are told apart by class: textures are counted and the others are
        // skipped.
        case AssetKind::Any:
            if (dynamic_cast<const Texture*>(&asset)) return LoadedKind::Texture;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Counts the elements in use, not the vector's capacity, nor memory the elements own elsewhere.
// Three int32_t indices give 12 bytes.
template <class T>
int64_t BytesOf(const std::vector<T>& items) {
    return static_cast<int64_t>(items.size() * sizeof(T));
}

// What the object's own data takes; `kind` is the object's, so every cast is a plain one.
int64_t DataSize(LoadedKind kind, const Object& object) {
    // The casts below are unchecked, so a kind that does not fit the object is undefined
    // behaviour.
    switch (kind) {
        case LoadedKind::Texture:
            return PixelBytes(static_cast<const Texture&>(object));
        case LoadedKind::Mesh: {
            const auto& mesh = static_cast<const Mesh&>(object);
            return BytesOf(mesh.Vertices()) + BytesOf(mesh.UV()) + BytesOf(mesh.Triangles()) + BytesOf(mesh.Colors());
        }
        case LoadedKind::TextAsset:
            return static_cast<int64_t>(static_cast<const TextAsset&>(object).Bytes().size());
        case LoadedKind::Shader:
            return BytesOf(static_cast<const Shader&>(object).Properties());
        case LoadedKind::Material:
            return static_cast<int64_t>(static_cast<const Material&>(object).ShaderName().size());
        case LoadedKind::AudioClip: {
            // Sized as float samples, widened to 64 bits before multiplying: 44100 samples in 2
            // channels take 44100 * 2 * 4 = 352800 bytes.
            const auto& clip = static_cast<const AudioClip&>(object);
            return static_cast<int64_t>(clip.Samples()) * clip.Channels() * static_cast<int64_t>(sizeof(float));
        }
        // Game objects, components, bundles and the remaining kinds have no data measured here;
        // they count with overhead and name alone.
        default:
            return 0;
    }
}

// Finds a kind for any object, at the price of a chain of casts. Assets outside the queried kinds,
// such as templates, match none of the asset kinds and can end as ScriptObject.
LoadedKind KindOfObject(const Object& object) {
    if (const auto* asset = dynamic_cast<const Asset*>(&object)) {
        if (std::optional<LoadedKind> kind = KindOf(*asset)) return *kind;
    }
    if (dynamic_cast<const GameObject*>(&object)) return LoadedKind::GameObject;
    // Must stand before the Component test, which an animator would pass as well.
    if (dynamic_cast<const Animator*>(&object)) return LoadedKind::Animation;
    if (dynamic_cast<const Component*>(&object)) return LoadedKind::Component;
    if (dynamic_cast<const AssetBundle*>(&object)) return LoadedKind::AssetBundle;
    if (dynamic_cast<const AudioClip*>(&object)) return LoadedKind::AudioClip;
    return LoadedKind::ScriptObject;
}

// What the walk needs to know of a component's type, found once per type: a cast per component
// (or a type_info comparison, a string compare when it fails) would cost more than the rest.
struct ComponentTypes {
    struct Entry {
        const std::type_info* type;
        bool animator;
        bool audioSource;
    };
    std::vector<Entry> seen;

    // The reference points into the vector, so it holds only until a later call adds a type. Visit
    // is done with it before it asks for the next component or goes into the children.
    const Entry& Of(const Component& component) {
        const std::type_info* type = &typeid(component);
        for (const Entry& entry : seen) {
            // Compares addresses only. Should one type have two type_info objects, it just gets a
            // second entry with the same flags.
            if (entry.type == type) return entry;
        }
        seen.push_back({type, dynamic_cast<const Animator*>(&component) != nullptr,
                        dynamic_cast<const AudioSource*>(&component) != nullptr});
        return seen.back();
    }
};

struct SceneWalk {
    ComponentTypes types;
    // A set, because several audio sources may share a clip that is to be reported once. Its order
    // is unspecified.
    std::unordered_set<const AudioClip*> clips;
    reflect::FunctionRef<void(LoadedKind, const Object&)> visit;

    void Visit(const GameObject& go) {
        visit(LoadedKind::GameObject, go);
        // The count is read once, so the walk relies on visit leaving the object's components as
        // they are.
        for (size_t i = 0, n = go.ComponentCount(); i < n; ++i) {
            const Component* component = go.ComponentAt(i);
            const ComponentTypes::Entry& type = types.Of(*component);
            // An animator counts as an animation component and as a component, as the engine lists it.
            if (type.animator) visit(LoadedKind::Animation, *component);
            visit(LoadedKind::Component, *component);
            if (type.audioSource) {
                const auto* source = static_cast<const AudioSource*>(component);
                // Sources without a clip add nothing.
                if (source->Clip()) clips.insert(source->Clip().get());
            }
        }
        // Recurses once per level of the hierarchy, after all of this object's components.
        for (const Transform* child : go.GetTransform()->Children()) Visit(*child->GetGameObject());
    }
};

}  // namespace

// Reads and overlays the whole set to return one value; a caller that wants several figures does
// better with one GetFigures call.
int64_t Profiler::GetFigure(ProfilerFigure figure) { return GetFigures()[static_cast<int>(figure)]; }

std::array<int64_t, 7> Profiler::GetFigures() {
    std::array<int64_t, kFigureCount> figures = ProcessFigures();
    // With no current engine there is nothing to overlay, and the process's figures go out as they
    // are.
    if (Engine* engine = Engine::Current()) {
        const auto& set = engine->Service<ProfilerOverrides>().figures;
        for (int i = 0; i < kFigureCount; ++i) {
            // Each figure is replaced on its own. Setting TotalAllocated changes neither UsedHeap
            // nor TotalUnusedReserved, so overlaid figures need not add up.
            if (set[i]) figures[i] = *set[i];
        }
    }
    return figures;
}

void Profiler::SetFigure(ProfilerFigure figure, std::optional<int64_t> bytes) {
    Engine::Instance().Service<ProfilerOverrides>().figures[static_cast<int>(figure)] = bytes;
}

int64_t Profiler::Overhead(LoadedKind kind) {
    // Has no default, so a compiler that checks enum switches can point out a new kind left out
    // here. The return at the end serves only values outside the enum.
    switch (kind) {
        case LoadedKind::Texture:
        case LoadedKind::Mesh:
            return 256;
        case LoadedKind::GameObject:
            return static_cast<int64_t>(sizeof(GameObject));
        case LoadedKind::Material:
            return 512;
        case LoadedKind::Animation:
            return 1024;
        case LoadedKind::AssetBundle:
        case LoadedKind::Shader:
            return 1024;
        case LoadedKind::AudioClip:
            return static_cast<int64_t>(sizeof(AudioClip));
        case LoadedKind::Component:
            return 64;
        case LoadedKind::TextAsset:
            return static_cast<int64_t>(sizeof(TextAsset));
        case LoadedKind::Font:
        case LoadedKind::ScriptObject:
            return 128;
    }
    return 0;
}

// A null object counts as 0. An animator is sized as Animation here, with 1024 bytes of overhead,
// though ForEachLoaded also reports it as a Component, where the overhead is 64.
int64_t Profiler::GetRuntimeMemorySizeLong(const Object* object) {
    return object ? RuntimeSize(KindOfObject(*object), *object) : 0;
}

// A 16 by 16 render texture without depth, named "Glow", comes to 256 + 1024 + 4 = 1284 bytes.
int64_t Profiler::RuntimeSize(LoadedKind kind, const Object& object) {
    return Overhead(kind) + DataSize(kind, object) + static_cast<int64_t>(object.Name().size());
}

int64_t Profiler::TextureBytes(const Texture& texture) { return PixelBytes(texture); }

int64_t Profiler::CurrentTextureMemory() {
    int64_t total = 0;
    Engine::Instance().Service<AssetStore>().ForEach([&](const Asset& asset) {
        // The kind test guards the cast. An asset of no queried kind yields an empty optional,
        // which equals no kind.
        if (KindOf(asset) == LoadedKind::Texture) total += PixelBytes(static_cast<const Texture&>(asset));
    });
    return total;
}

void Profiler::ForEachLoaded(reflect::FunctionRef<void(LoadedKind, const Object&)> visit) {
    Engine& engine = Engine::Instance();
    engine.Service<AssetStore>().ForEach([&](const Asset& asset) {
        if (std::optional<LoadedKind> kind = KindOf(asset)) visit(*kind, asset);
    });
    SceneWalk walk{{}, {}, visit};
    // A copy: a visit must not see the roots move under it.
    const std::vector<GameObject*> roots = engine.Roots();
    for (const GameObject* root : roots) walk.Visit(*root);
    for (const std::shared_ptr<AssetBundle>& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        visit(LoadedKind::AssetBundle, *bundle);
    }
    // Comes last because the scene walk collects the clips. They are plain pointers, so no earlier
    // visit may make an audio source drop its clip.
    for (const AudioClip* clip : walk.clips) visit(LoadedKind::AudioClip, *clip);
}

// Walks everything loaded whichever kind is asked for. The pointers own nothing and hold only
// while the objects live. Font and ScriptObject give an empty list, since the walk passes neither.
std::vector<const Object*> Profiler::FindObjectsOfKind(LoadedKind kind) {
    std::vector<const Object*> found;
    ForEachLoaded([&](LoadedKind k, const Object& object) {
        if (k == kind) found.push_back(&object);
    });
    return found;
}

}  // namespace engine
