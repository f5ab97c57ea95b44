/*
 * Wraps the engine's encoders for tests: FillPixels brings the pixels to full size, and an empty
 * result from an encoder becomes an exception, so no test goes on with an empty file.
 */
#include "engine/testing/TestImages.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ImageCodec.h"

namespace engine::testing {

namespace {

// Full-size input comes back unchanged. A single pixel is repeated: 2x3 needs 24 bytes, so its 4
// bytes are appended six times. Any other length throws.
std::vector<uint8_t> FillPixels(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    const size_t want = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (pixels.size() == want) return pixels;
    if (pixels.size() != 4) {
        throw std::invalid_argument("test image: " + std::to_string(pixels.size()) + " bytes for " +
                                    std::to_string(width) + "x" + std::to_string(height) + " RGBA");
    }
    std::vector<uint8_t> out;
    out.reserve(want);
    while (out.size() < want) out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    // The leading :: is needed: without the qualification the name would be looked up in this
    // namespace first and find this very function.
    std::vector<uint8_t> out = ::engine::EncodePng(width, height, FillPixels(width, height, pixels));
    if (out.empty()) {
        throw std::runtime_error("test image: PNG of " + std::to_string(width) + "x" + std::to_string(height));
    }
    return out;
}

std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, int quality) {
    JpegOptions options;
    options.quality = quality;
    options.fullResolutionColour = true;
    std::vector<uint8_t> out = ::engine::EncodeJpeg(width, height, FillPixels(width, height, pixels), options);
    if (out.empty()) {
        throw std::runtime_error("test image: JPEG of " + std::to_string(width) + "x" + std::to_string(height));
    }
    return out;
}

}  // namespace engine::testing
