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

}  // namespace engine
