#include "engine/testing/TestImages.h"

// libjpeg's header needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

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
    const std::vector<uint8_t> rgba = FillPixels(width, height, pixels);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);  // the inputs are the test's own: a failure ends the test program
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgba.data()) + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace engine::testing
