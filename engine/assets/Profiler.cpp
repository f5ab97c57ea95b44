#include "engine/assets/Profiler.h"

#include <malloc.h>

#include <array>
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

constexpr int kFigureCount = 7;

// The figures set for one engine.
struct ProfilerOverrides {
    explicit ProfilerOverrides(Engine&) {}
    std::array<std::optional<int64_t>, kFigureCount> figures;
};

int64_t ProcessFigure(ProfilerFigure figure) {
    switch (figure) {
        case ProfilerFigure::TempAllocator:
        case ProfilerFigure::ManagedHeap:
        case ProfilerFigure::ManagedUsed:
            return 0;
        default:
            break;
    }
    const struct mallinfo2 info = mallinfo2();
    const auto reserved = static_cast<int64_t>(info.arena + info.hblkhd);
    const auto allocated = static_cast<int64_t>(info.uordblks + info.hblkhd);
    switch (figure) {
        case ProfilerFigure::TotalReserved:
            return reserved;
        case ProfilerFigure::TotalUnusedReserved:
            return static_cast<int64_t>(info.fordblks);
        default:
            return allocated;
    }
}

int64_t PixelBytes(const Texture& texture) {
    if (const auto* t2d = dynamic_cast<const Texture2D*>(&texture)) {
        return static_cast<int64_t>(t2d->GetRawTextureData().size());
    }
    // A render texture: four bytes a pixel, and its depth buffer's.
    const int64_t pixels = static_cast<int64_t>(texture.Width()) * texture.Height();
    const auto* rt = dynamic_cast<const RenderTexture*>(&texture);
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
        case AssetKind::Any:
            if (dynamic_cast<const Texture*>(&asset)) return LoadedKind::Texture;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

template <class T>
int64_t BytesOf(const std::vector<T>& items) {
    return static_cast<int64_t>(items.size() * sizeof(T));
}

int64_t DataSize(const Object& object) {
    if (const auto* texture = dynamic_cast<const Texture*>(&object)) return PixelBytes(*texture);
    if (const auto* mesh = dynamic_cast<const Mesh*>(&object)) {
        return BytesOf(mesh->Vertices()) + BytesOf(mesh->UV()) + BytesOf(mesh->Triangles()) + BytesOf(mesh->Colors());
    }
    if (const auto* text = dynamic_cast<const TextAsset*>(&object)) return static_cast<int64_t>(text->Bytes().size());
    if (const auto* shader = dynamic_cast<const Shader*>(&object)) return BytesOf(shader->Properties());
    if (const auto* material = dynamic_cast<const Material*>(&object)) {
        return static_cast<int64_t>(material->ShaderName().size());
    }
    if (const auto* clip = dynamic_cast<const AudioClip*>(&object)) {
        return static_cast<int64_t>(clip->Samples()) * clip->Channels() * static_cast<int64_t>(sizeof(float));
    }
    return 0;
}

LoadedKind KindOfObject(const Object& object) {
    if (const auto* asset = dynamic_cast<const Asset*>(&object)) {
        if (std::optional<LoadedKind> kind = KindOf(*asset)) return *kind;
    }
    if (dynamic_cast<const GameObject*>(&object)) return LoadedKind::GameObject;
    if (dynamic_cast<const Animator*>(&object)) return LoadedKind::Animation;
    if (dynamic_cast<const Component*>(&object)) return LoadedKind::Component;
    if (dynamic_cast<const AssetBundle*>(&object)) return LoadedKind::AssetBundle;
    if (dynamic_cast<const AudioClip*>(&object)) return LoadedKind::AudioClip;
    return LoadedKind::ScriptObject;
}

void VisitTree(const GameObject& go, std::unordered_set<const AudioClip*>& clips,
               reflect::FunctionRef<void(LoadedKind, const Object&)> visit) {
    visit(LoadedKind::GameObject, go);
    for (size_t i = 0, n = go.ComponentCount(); i < n; ++i) {
        const Component* component = go.ComponentAt(i);
        // An animator counts as an animation component and as a component, as the engine lists it.
        if (dynamic_cast<const Animator*>(component)) visit(LoadedKind::Animation, *component);
        visit(LoadedKind::Component, *component);
        if (const auto* source = dynamic_cast<const AudioSource*>(component)) {
            if (source->Clip()) clips.insert(source->Clip().get());
        }
    }
    for (const Transform* child : go.GetTransform()->Children()) VisitTree(*child->GetGameObject(), clips, visit);
}

}  // namespace

int64_t Profiler::GetFigure(ProfilerFigure figure) {
    if (Engine* engine = Engine::Current()) {
        const auto& set = engine->Service<ProfilerOverrides>().figures[static_cast<int>(figure)];
        if (set) return *set;
    }
    return ProcessFigure(figure);
}

void Profiler::SetFigure(ProfilerFigure figure, std::optional<int64_t> bytes) {
    Engine::Instance().Service<ProfilerOverrides>().figures[static_cast<int>(figure)] = bytes;
}

int64_t Profiler::Overhead(LoadedKind kind) {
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

int64_t Profiler::GetRuntimeMemorySizeLong(const Object* object) {
    if (!object) return 0;
    return Overhead(KindOfObject(*object)) + DataSize(*object) + static_cast<int64_t>(object->Name().size());
}

int64_t Profiler::CurrentTextureMemory() {
    int64_t total = 0;
    Engine::Instance().Service<AssetStore>().ForEach([&](const Asset& asset) {
        if (const auto* texture = dynamic_cast<const Texture*>(&asset)) total += PixelBytes(*texture);
    });
    return total;
}

void Profiler::ForEachLoaded(reflect::FunctionRef<void(LoadedKind, const Object&)> visit) {
    Engine& engine = Engine::Instance();
    engine.Service<AssetStore>().ForEach([&](const Asset& asset) {
        if (std::optional<LoadedKind> kind = KindOf(asset)) visit(*kind, asset);
    });
    std::unordered_set<const AudioClip*> clips;
    // A copy: a visit must not see the roots move under it.
    const std::vector<GameObject*> roots = engine.Roots();
    for (const GameObject* root : roots) VisitTree(*root, clips, visit);
    for (const std::shared_ptr<AssetBundle>& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
        visit(LoadedKind::AssetBundle, *bundle);
    }
    for (const AudioClip* clip : clips) visit(LoadedKind::AudioClip, *clip);
}

std::vector<const Object*> Profiler::FindObjectsOfKind(LoadedKind kind) {
    std::vector<const Object*> found;
    ForEachLoaded([&](LoadedKind k, const Object& object) {
        if (k == kind) found.push_back(&object);
    });
    return found;
}

}  // namespace engine
