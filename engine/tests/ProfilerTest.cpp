/*
 * Exercises the engine's memory figures, the walk over loaded objects, the list of engine objects
 * that a Lua runtime holds, and device facts passed in through harness options. Each test keeps a
 * testing::Harness alive while it works with engine objects. Object counts are checked as
 * differences against a snapshot, so whatever was loaded beforehand does not disturb them. The Lua
 * test follows an object from creation through destruction to disposal of the runtime and reads
 * the binding map at each stage.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Profiler.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaHeldObjects.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace engine {
namespace {

// Kinds with no loaded object get no entry, because an entry is only created on the first
// increment; a reader has to treat a missing key as zero.
std::map<LoadedKind, int> CountByKind() {
    std::map<LoadedKind, int> counts;
    Profiler::ForEachLoaded([&](LoadedKind kind, const Object&) { ++counts[kind]; });
    return counts;
}

TEST(ProfilerTest, FiguresComeFromTheAllocatorUntilSetAndZeroWhereNothingStandsBehind) {
    testing::Harness h;
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer's own allocator keeps none of glibc's statistics: there the figures read 0.
    EXPECT_GT(Profiler::GetTotalReservedMemoryLong(), 0);
#endif
    // Needs no sanitizer guard, since the comparison also holds when both figures read 0.
    EXPECT_GE(Profiler::GetTotalReservedMemoryLong(), Profiler::GetTotalUnusedReservedMemoryLong());
    EXPECT_EQ(Profiler::GetTempAllocatorSize(), 0);
    EXPECT_EQ(Profiler::GetMonoHeapSizeLong(), 0);
    EXPECT_EQ(Profiler::GetMonoUsedSizeLong(), 0);
    // 600 << 20 is 629145600 and still fits a 32-bit int; 2048 << 20 would not, so a figure that
    // large needs a 64-bit literal.
    Profiler::SetFigure(ProfilerFigure::TotalReserved, 600 << 20);
    Profiler::SetFigure(ProfilerFigure::ManagedHeap, 7);
    EXPECT_EQ(Profiler::GetTotalReservedMemoryLong(), 600 << 20);
    EXPECT_EQ(Profiler::GetMonoHeapSizeLong(), 7);
    // nullopt takes the set figure away, and the heap reads 0 again as it did before the 7.
    Profiler::SetFigure(ProfilerFigure::ManagedHeap, std::nullopt);
    EXPECT_EQ(Profiler::GetMonoHeapSizeLong(), 0);
}

TEST(ProfilerTest, EveryLoadedObjectIsFoundOnceByKindInactiveOnesIncluded) {
    testing::Harness h;
    // Taken once the harness is up and before anything is made here, so objects the harness loads
    // cancel out.
    const auto before = CountByKind();
    auto texture = MakeAsset<Texture2D>(4, 2);
    auto text = MakeAsset<TextAsset>("notes", std::vector<uint8_t>(100, 'x'));
    auto mesh = MakeAsset<Mesh>();
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->GetTransform()->SetParent(root->GetTransform(), false);
    hidden->SetActive(false);
    hidden->AddComponent<Animator>();
    auto clip = AudioClip::Create("beep", 1000, 2, 44100);
    // Two sources of one clip: the clip counts once.
    root->AddComponent<AudioSource>()->SetClip(clip);
    hidden->AddComponent<AudioSource>()->SetClip(clip);

    auto after = CountByKind();
    // Captures after by reference, so the same lambda serves the second walk once after is
    // reassigned. before is const, which rules out operator[], hence count and at.
    auto added = [&](LoadedKind kind) { return after[kind] - (before.count(kind) ? before.at(kind) : 0); };
    EXPECT_EQ(added(LoadedKind::Texture), 1);
    EXPECT_EQ(added(LoadedKind::TextAsset), 1);
    EXPECT_EQ(added(LoadedKind::Mesh), 1);
    EXPECT_EQ(added(LoadedKind::GameObject), 2);
    // The animator counts under Animation and again under Component, so one AddComponent raises
    // two counts.
    EXPECT_EQ(added(LoadedKind::Animation), 1);
    // Two transforms, two sources, the animator.
    EXPECT_EQ(added(LoadedKind::Component), 5);
    EXPECT_EQ(added(LoadedKind::AudioClip), 1);
    // Compares the entire list, so this holds only while no other audio clip is loaded.
    EXPECT_EQ(Profiler::FindObjectsOfKind(LoadedKind::AudioClip), std::vector<const Object*>{clip.get()});

    // Sizes: the data plus the kind's overhead and the name.
    EXPECT_EQ(Profiler::GetRuntimeMemorySizeLong(texture.get()),
              static_cast<int64_t>(texture->GetRawTextureData().size()) + Profiler::Overhead(LoadedKind::Texture) +
                  static_cast<int64_t>(texture->Name().size()));
    // 100 bytes of data, the overhead, and 5 for the letters of "notes".
    EXPECT_EQ(Profiler::GetRuntimeMemorySizeLong(text.get()), 100 + Profiler::Overhead(LoadedKind::TextAsset) + 5);
    // 1000 samples in 2 channels at 4 bytes each make 8000, then come the overhead and 4 for
    // "beep".
    EXPECT_EQ(Profiler::GetRuntimeMemorySizeLong(clip.get()),
              1000 * 2 * 4 + Profiler::Overhead(LoadedKind::AudioClip) + 4);
    EXPECT_EQ(Profiler::GetRuntimeMemorySizeLong(nullptr), 0);
    EXPECT_GE(Profiler::CurrentTextureMemory(), static_cast<int64_t>(texture->GetRawTextureData().size()));

    // A destroyed asset leaves the store and the walk.
    Object::DestroyImmediate(text.get());
    // The local text handle still exists here, so it is the destruction, not the last release,
    // that takes the asset out of the walk.
    after = CountByKind();
    EXPECT_EQ(added(LoadedKind::TextAsset), 0);
}

TEST(HeldObjectsTest, TheBindingMapListsHeldObjectsAndMarksDestroyedOnes) {
    testing::Harness h;
    reflect::Registry registry;
    reflect::RegisterEngineCoreTypes(registry);
    std::vector<std::string> errors;
    auto runtime = testing::NewScriptRuntime(registry, errors);
    EXPECT_EQ(lua::HeldObjectCount(*runtime), 0u);
    GameObject* kept = GameObject::Create("kept");
    GameObject* gone = GameObject::Create("gone");
    // Read while the object is still alive; the entry is looked up by this id after the
    // destruction.
    const int32_t goneId = gone->GetInstanceID();
    ASSERT_TRUE(runtime->SetGlobal("a", kept));
    ASSERT_TRUE(runtime->SetGlobal("b", gone));
    ASSERT_TRUE(runtime->SetGlobal("c", gone)) << "the same object twice is one entry";
    // Destroyed while two globals still refer to it: the entry stays and its text turns to null,
    // but its type is still known.
    Object::DestroyImmediate(gone);

    std::map<int32_t, lua::HeldObject> entries;
    // Keyed by id, so a doubled entry would collapse in this map; the HeldObjectCount check below
    // is what shows that the object was listed once.
    lua::ForEachHeldObject(*runtime, [&](const lua::HeldObject& entry) { entries[entry.id] = entry; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(lua::HeldObjectCount(*runtime), 2u);
    EXPECT_EQ(entries[kept->GetInstanceID()].text, "kept (GameObject)");
    EXPECT_FALSE(entries[kept->GetInstanceID()].destroyed);
    EXPECT_EQ(entries[goneId].text, "null");
    EXPECT_TRUE(entries[goneId].destroyed);
    EXPECT_EQ(entries[goneId].type, "engine.GameObject");

    // Dispose empties the binding map but leaves the runtime object in place, so its count can
    // still be asked for.
    runtime->Dispose();
    EXPECT_EQ(lua::HeldObjectCount(*runtime), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST(DeviceFactsTest, GraphicsDeviceAndRefreshRateAreSettableFacts) {
    // Filled in before the harness exists, because the harness takes the facts through its
    // constructor.
    testing::HarnessOptions options;
    options.facts.graphicsDeviceName = "Mali-G78";
    options.facts.graphicsMemorySize = 3072;
    options.facts.screenRefreshRate = 120;
    testing::Harness h(options);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "Mali-G78");
    EXPECT_EQ(SystemInfo::GraphicsMemorySize(), 3072);
    EXPECT_EQ(Screen::RefreshRate(), 120);
}

}  // namespace
}  // namespace engine
