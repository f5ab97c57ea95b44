#pragma once

#include <cstdint>

namespace engine {

class Engine;

// The running engine's texture-streaming settings and memory figures, as the quality settings and
// the texture statistics would report them. Nothing streams here, so every figure is settable and
// stays as set; whether the device can stream at all is a device fact
// (SystemInfo::SupportsMipStreaming). Per texture levels are on Texture2D. Main thread only.
struct TextureStreaming {
    explicit TextureStreaming(Engine&) {}

    // The running engine's.
    static TextureStreaming& Current();

    bool active = false;
    float memoryBudgetMB = 512;
    // Whether mips no texture needs are dropped from memory.
    bool discardUnusedMips = false;
    // Bytes: what the streamed textures would need at their desired levels, all textures at full
    // size, and the textures that do not stream.
    uint64_t desiredTextureMemory = 0;
    uint64_t totalTextureMemory = 0;
    uint64_t nonStreamingTextureMemory = 0;
};

}  // namespace engine
