#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: RGBA8, rows top first, as the files store them.
struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// By the file's signature, not its name.
ImageFormat SniffImageFormat(std::span<const uint8_t> bytes);

// Decodes PNG (libpng) or JPEG (libjpeg-turbo) bytes. False with `error` set for anything else:
// another format, damaged or truncated data, or a picture too large to hold.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);

struct JpegOptions {
    int32_t quality = 75;  // 1 to 100, clamped
    // Rows as the engine's textures hold them; otherwise top first, as the files store them.
    bool bottomRowFirst = false;
    // Colour at every pixel (4:4:4) rather than halved both ways (4:2:0), the usual choice.
    bool fullResolutionColour = false;
};

// A baseline JPEG (libjpeg-turbo) of width * height RGBA8 pixels; alpha is dropped. Empty when
// a size is not positive, the pixels are too few, or the encoder fails.
std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, std::span<const uint8_t> rgba,
                                const JpegOptions& options = {});

// A PNG (libpng) of width * height RGBA8 pixels, rows top first unless `bottomRowFirst`. Empty
// when a size is not positive, the pixels are too few, or the encoder fails.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, std::span<const uint8_t> rgba,
                               bool bottomRowFirst = false);

}  // namespace engine
