#include "engine/testing/TestImages.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/assets/ImageCodec.h"

namespace engine::testing {

namespace {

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
    const std::vector<uint8_t> rgba = FillPixels(width, height, pixels);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("PNG size: ") + image.message);
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("PNG write: ") + image.message);
    }
    out.resize(size);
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
