#pragma once

#include <cstdint>

#include "engine/assets/Texture.h"

namespace engine {

enum class RenderTextureFormat : int32_t {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    RGB565 = 4,
    ARGB4444 = 5,
    Default = 7,
    DefaultHDR = 9,
    RFloat = 14,
    R8 = 16,
};

// How the colours are stored: linear, or sRGB-encoded as the engine's colour space asks by default.
enum class RenderTextureReadWrite : int32_t { Default = 0, Linear = 1, sRGB = 2 };

// A texture cameras render into. Nothing is drawn: the object keeps its description and whether
// its storage is made. Storage is made by Create (or by the first render into it) and freed by
// Release or when the texture is destroyed; CreatedCount() tells how many exist, so tests can see
// render targets that were never given back. Made with MakeAsset, like any asset made in code.
class RenderTexture : public Texture {
public:
    // `depth` is the depth buffer's bits: 0, 16, 24 or 32 (another is a console error and reads 0).
    RenderTexture(int32_t width, int32_t height, int32_t depth,
                  RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    ~RenderTexture() override;

    AssetKind Kind() const override { return AssetKind::Any; }

    // The description can change only while no storage is made; otherwise the change is refused
    // with a console error, as the storage would no longer match it.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    int32_t Depth() const { return _depth; }
    void SetDepth(int32_t depth);
    RenderTextureFormat Format() const { return _format; }
    void SetFormat(RenderTextureFormat format);
    RenderTextureReadWrite ReadWrite() const { return _readWrite; }
    // 1 for none, else 2, 4 or 8 samples.
    int32_t AntiAliasing() const { return _antiAliasing; }
    void SetAntiAliasing(int32_t samples);
    bool UseMipMap() const { return _useMipMap; }
    void SetUseMipMap(bool value);

    // Makes the storage; true when it exists afterwards. A texture without area or a destroyed
    // one cannot have any (false, with a console error for the first).
    bool Create();
    bool IsCreated() const { return _created; }
    // Frees the storage; the description stays and Create makes it again.
    void Release();

    // Render textures whose storage exists, over the whole process.
    static int32_t CreatedCount();
    static bool IsValidDepth(int32_t depth) { return depth == 0 || depth == 16 || depth == 24 || depth == 32; }

    // The running engine's pool (RenderTexturePool): a texture of that description, its storage
    // made, lent until ReleaseTemporary gives it back. Null, with a console error, for bad sizes.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                       int32_t antiAliasing = 1);
    static void ReleaseTemporary(RenderTexture* texture);
    // Temporaries lent out and not yet given back.
    static int32_t TemporaryHeldCount();

    // Kept for whoever reads it back, like the sampling settings.
    bool isPowerOfTwo = false;

protected:
    void ReleaseData() override { Release(); }

private:
    bool DescriptionCanChange(const char* what) const;

    int32_t _depth;
    RenderTextureFormat _format;
    RenderTextureReadWrite _readWrite;
    int32_t _antiAliasing = 1;
    bool _useMipMap = false;
    bool _created = false;
};

}  // namespace engine
