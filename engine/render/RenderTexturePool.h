#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace engine {

// Everything a temporary render texture is asked for by; two requests share a texture only when
// all of it is equal.
struct RenderTextureDescription {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
    RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default;
    int32_t antiAliasing = 1;
    friend bool operator==(const RenderTextureDescription&, const RenderTextureDescription&) = default;
};

// The engine's temporary render textures. A released texture waits, its storage kept, for an equal
// request; one left idle for kIdleFrames frames is destroyed. Render passes take and give back a
// few textures each frame, so a flat list searched in order is the whole index.
class RenderTexturePool {
public:
    static constexpr int32_t kIdleFrames = 15;

    RenderTexturePool() = default;
    ~RenderTexturePool();
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;

    // A released texture of that description, or a new one with its storage made. Null, with a
    // console error, for a size that is not positive or a depth other than 0, 16, 24 or 32.
    RenderTexture* Get(const RenderTextureDescription& description);
    // Gives a texture back in frame `frame`; false, with a console error, when it is not one this
    // pool lent out.
    bool Release(RenderTexture* texture, int32_t frame);
    // Destroys the textures released kIdleFrames or more frames before `frame`.
    void Sweep(int32_t frame);

    // Lent out and not given back.
    int32_t HeldCount() const { return _held; }
    // Lent out or waiting.
    int32_t PooledCount() const { return static_cast<int32_t>(_entries.size()); }

private:
    struct Entry {
        RenderTextureDescription description;
        std::shared_ptr<RenderTexture> texture;
        bool held = true;
        int32_t releasedFrame = 0;
    };
    std::vector<Entry> _entries;
    int32_t _held = 0;
    int32_t _made = 0;
};

}  // namespace engine
