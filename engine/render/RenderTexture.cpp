/*
 * Models a render target as a description plus a flag for whether its storage exists; no pixels
 * are allocated here. The setters share one check that refuses changes while the flag is set.
 * Create and Release flip the flag together with a process-wide counter, and the static temporary
 * functions forward to the running engine's pool.
 */
#include "engine/render/RenderTexture.h"

#include <atomic>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/render/GraphicsState.h"

namespace engine {

namespace {
// Relaxed ordering is enough, since the number stands alone and no other data is published through
// it.
std::atomic<int32_t> s_created{0};
}

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture(width, height), _depth(depth), _format(format), _readWrite(readWrite) {
    if (!IsValidDepth(depth)) {
        Console::Error("RenderTexture: a depth buffer has 0, 16, 24 or 32 bits, not " + std::to_string(depth));
        // The initialiser list has already stored the bad value, so it is put back to 0 here;
        // construction still succeeds.
        _depth = 0;
    }
}

RenderTexture::~RenderTexture() { Release(); }

// Looks only at the flag, so even setting the value a created texture already has is refused.
bool RenderTexture::DescriptionCanChange(const char* what) const {
    if (!_created) return true;
    Console::Error(std::string("RenderTexture ") + Name() + ": setting " + what +
                   " of a created render texture is not supported; release it first");
    return false;
}

void RenderTexture::SetWidth(int32_t width) {
    // A negative size is stored as 0, which Create then refuses: SetWidth(-5) leaves a width of 0.
    if (DescriptionCanChange("the width")) _width = width < 0 ? 0 : width;
}

void RenderTexture::SetHeight(int32_t height) {
    if (DescriptionCanChange("the height")) _height = height < 0 ? 0 : height;
}

void RenderTexture::SetDepth(int32_t depth) {
    if (!IsValidDepth(depth)) {
        Console::Error("RenderTexture " + Name() + ": a depth buffer has 0, 16, 24 or 32 bits, not " +
                       std::to_string(depth));
        return;
    }
    if (DescriptionCanChange("the depth")) _depth = depth;
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
    if (DescriptionCanChange("the format")) _format = format;
}

void RenderTexture::SetAntiAliasing(int32_t samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
        Console::Error("RenderTexture " + Name() + ": anti-aliasing takes 1, 2, 4 or 8 samples, not " +
                       std::to_string(samples));
        return;
    }
    if (DescriptionCanChange("the anti-aliasing")) _antiAliasing = samples;
}

void RenderTexture::SetUseMipMap(bool value) {
    if (DescriptionCanChange("mipmaps")) _useMipMap = value;
}

bool RenderTexture::Create() {
    // Repeated calls end here, so a texture is counted once however often it is created.
    if (_created) return true;
    if (IsDestroyed()) return false;
    if (_width <= 0 || _height <= 0) {
        Console::Error("RenderTexture " + Name() + ": cannot be created with a size of " + std::to_string(_width) +
                       " x " + std::to_string(_height));
        return false;
    }
    _created = true;
    s_created.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void RenderTexture::Release() {
    // The destructor and ReleaseData both come through here; the flag keeps the counter from
    // dropping twice for one texture.
    if (!_created) return;
    _created = false;
    s_created.fetch_sub(1, std::memory_order_relaxed);
}

int32_t RenderTexture::CreatedCount() { return s_created.load(std::memory_order_relaxed); }

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite, int32_t antiAliasing) {
    // The braces fill RenderTextureDescription by position, so the arguments must follow the order
    // of its fields.
    return GraphicsState::Instance().pool.Get({width, height, depth, format, readWrite, antiAliasing});
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    GraphicsState::Instance().pool.Release(texture, Engine::Instance().FrameCount());
}

int32_t RenderTexture::TemporaryHeldCount() { return GraphicsState::Instance().pool.HeldCount(); }

}  // namespace engine
