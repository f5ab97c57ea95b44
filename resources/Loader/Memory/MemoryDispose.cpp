/*
 * Dispose empties a list that stays absent until something assigns it, HandleGC passes straight to
 * the engine's unload of unused assets, and the other calls have empty bodies.
 */
#include "resources/Loader/Memory/MemoryDispose.h"

#include "engine/assets/Resources.h"

namespace Assets::Script::Com::Memory {

std::optional<std::vector<std::shared_ptr<Qy::Loader::AssetVo>>> MemoryDispose::waitList;

void MemoryDispose::Dispose() {
    if (waitList) waitList->clear();
}

void MemoryDispose::HandleGC() { engine::Resources::UnloadUnusedAssets(); }

void MemoryDispose::Open(bool) {}

void MemoryDispose::Loop() {}

void MemoryDispose::LoopCheckNormal() {}

void MemoryDispose::DisposeAllAB() {}

}  // namespace Assets::Script::Com::Memory
