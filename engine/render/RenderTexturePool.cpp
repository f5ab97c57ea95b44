/*
 * Lends render textures by exact description and owns them in one list of entries. Get hands out a
 * waiting match or makes a new texture, Release marks the entry as waiting since a given frame,
 * and Sweep drops entries that waited too long or whose texture is gone. Callers hold plain
 * pointers, and the held count has to move together with each entry's held flag.
 */
#include "engine/render/RenderTexturePool.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

RenderTexturePool::~RenderTexturePool() {
    // At quit the asset store may have gone first and destroyed them already.
    if (!Engine::Current()) return;
    // Textures still lent out are destroyed as well, so a caller's pointer must not be used after
    // this.
    for (Entry& e : _entries) {
        if (!e.texture->IsDestroyed()) Object::DestroyImmediate(e.texture.get());
    }
}

RenderTexture* RenderTexturePool::Get(const RenderTextureDescription& d) {
    if (d.width <= 0 || d.height <= 0) {
        Console::Error("RenderTexture.GetTemporary: no texture of " + std::to_string(d.width) + " x " +
                       std::to_string(d.height));
        return nullptr;
    }
    if (!RenderTexture::IsValidDepth(d.depth)) {
        Console::Error("RenderTexture.GetTemporary: a depth buffer has 0, 16, 24 or 32 bits, not " +
                       std::to_string(d.depth));
        return nullptr;
    }
    for (Entry& e : _entries) {
        // A waiting 256 x 128 texture without depth does not serve a request for 256 x 128 with 24
        // bits; that request makes a new one.
        if (e.held || !(e.description == d)) continue;
        // Destroyed by someone else while it waited: it is no use to anyone.
        if (e.texture->IsDestroyed()) continue;
        e.held = true;
        ++_held;
        return e.texture.get();
    }
    auto texture = MakeAsset<RenderTexture>(d.width, d.height, d.depth, d.format, d.readWrite);
    texture->SetName("TempBuffer " + std::to_string(++_made) + " " + std::to_string(d.width) + "x" +
                     std::to_string(d.height));
    // Must come before Create, because a created texture refuses a change of its anti-aliasing.
    if (d.antiAliasing != 1) texture->SetAntiAliasing(d.antiAliasing);
    texture->Create();
    _entries.push_back({d, texture, true, 0});
    ++_held;
    return texture.get();
}

bool RenderTexturePool::Release(RenderTexture* texture, int32_t frame) {
    for (Entry& e : _entries) {
        if (e.texture.get() != texture) continue;
        if (!e.held) {
            Console::Error("RenderTexture.ReleaseTemporary: " + texture->Name() + " was already released");
            return false;
        }
        e.held = false;
        e.releasedFrame = frame;
        --_held;
        return true;
    }
    // Not ours, or already swept: the pointer may dangle, so it is only compared, never read.
    if (texture) Console::Error("RenderTexture.ReleaseTemporary: the texture is not a temporary one lent out now");
    return false;
}

void RenderTexturePool::Sweep(int32_t frame) {
    std::erase_if(_entries, [frame](Entry& e) {
        // A texture released in frame 100 survives a sweep in frame 114, as 14 is below
        // kIdleFrames, and is destroyed by one in frame 115. Held entries stay whatever their age.
        const bool idle = !e.held && frame - e.releasedFrame >= kIdleFrames;
        // Get skips destroyed textures, so such an entry would only lengthen the search.
        const bool dead = !e.held && e.texture->IsDestroyed();
        if (idle) Object::DestroyImmediate(e.texture.get());
        return idle || dead;
    });
}

}  // namespace engine
