/*
 * Converts between PNG or JPEG bytes and 8-bit RGBA pixels. DecodeImage picks the library by the
 * leading bytes, while the encoders are called directly. libpng's simplified interface reports
 * failure by return value, but libjpeg reports it through a callback that must not return, so the
 * JPEG work runs in helpers that are left by longjmp and keep their results in a job struct owned
 * by the caller. Sizes are checked against kMaxPixels before pixel memory is allocated, and the
 * decoders fill out only on success.
 */
#include "engine/assets/ImageCodec.h"

// libjpeg's header needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// 64 megapixels: far beyond any texture the client ships, small enough to allocate.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

bool CheckSize(uint64_t width, uint64_t height, std::string& error) {
    // The sides come from 32-bit header fields, so the 64-bit product can't wrap. 8192x8192 is
    // exactly 2^26 and passes; 8193x8192 doesn't.
    if (width == 0 || height == 0 || width * height > kMaxPixels) {
        error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is out of range";
        return false;
    }
    return true;
}

bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, so the size can be judged before the pixels get memory.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("bad PNG: ") + image.message;
        return false;
    }
    if (!CheckSize(image.width, image.height, error)) {
        // Stopping between begin and finish leaves libpng's state allocated; png_image_finish_read
        // releases it itself, also when it fails.
        png_image_free(&image);
        return false;
    }
    // Has to be set before PNG_IMAGE_SIZE, which derives the byte count from it: 100x50 takes 100
    // * 50 * 4 = 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("bad PNG: ") + image.message;
        return false;
    }
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

struct JpegErrorManager {
    // Has to stay the first member: libjpeg hands back a pointer to it, and OnJpegError casts that
    // to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // libjpeg expects error_exit not to return. The message was formatted first, because the code
    // jumped to destroys info.
    std::longjmp(manager->jump, 1);
}

// libjpeg reports damaged data (a truncated file, say) as a warning and goes on filling in grey;
// a bundle's picture with damaged data is a bad asset, so a warning fails the decode too.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0) OnJpegError(info);
}

// Between setjmp and any longjmp only libjpeg's C frames run and only plain C data lives here,
// so jumping back skips no destructor. `pixels` is the caller's and sized by `reserve`.
struct JpegJob {
    const uint8_t* data;
    size_t size;
    uint32_t width, height;
    std::vector<uint8_t>* pixels;
};

bool RunJpeg(JpegJob& job, JpegErrorManager& errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.emit_message = OnJpegMessage;
    errors.message[0] = '\0';
    // Has to be set before the first call that can fail, since errors jump here and setjmp then
    // returns 1.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(&info, TRUE);
    // Goes between jpeg_read_header, which sets a default colour space, and jpeg_start_decompress,
    // which uses this one. JPEG has no alpha, so the fourth byte is filled in as opaque.
    info.out_color_space = JCS_EXT_RGBA;
    if (static_cast<uint64_t>(info.image_width) * info.image_height > kMaxPixels || info.image_width == 0 ||
        info.image_height == 0) {
        std::snprintf(errors.message, sizeof errors.message, "image of %ux%u pixels is out of range", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    job.width = info.output_width;
    job.height = info.output_height;
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    job.pixels->resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines moves output_scanline on, so the row is worked out anew each time:
        // at width 640, row 2 starts at byte 5120.
        JSAMPROW row = job.pixels->data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    std::vector<uint8_t> pixels;
    JpegJob job{bytes.data(), bytes.size(), 0, 0, &pixels};
    JpegErrorManager errors;
    if (!RunJpeg(job, errors)) {
        error = std::string("bad JPEG: ") + errors.message;
        return false;
    }
    out.width = static_cast<int32_t>(job.width);
    out.height = static_cast<int32_t>(job.height);
    out.rgba = std::move(pixels);
    return true;
}

// As with decoding: only libjpeg's C frames and plain data between setjmp and a longjmp. The output
// buffer is libjpeg's (malloc), freed by the caller whatever happened.
struct JpegEncodeJob {
    const uint8_t* pixels;
    uint32_t width, height;
    JpegOptions options;
    unsigned char* buffer;
    unsigned long size;
};

bool RunJpegEncode(JpegEncodeJob& job, JpegErrorManager& errors) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With buffer null and size 0, libjpeg allocates the output itself and grows it as needed.
    jpeg_mem_dest(&info, &job.buffer, &job.size);
    info.image_width = job.width;
    info.image_height = job.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // Reads in_color_space, so that has to be set already; it also resets quality and sampling, so
    // those changes come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(job.options.quality, 1, 100), TRUE);
    if (job.options.fullResolutionColour) {
        // Equal factors for all components switch off the colour subsampling that the defaults
        // use.
        for (int i = 0; i < info.num_components; ++i) {
            info.comp_info[i].h_samp_factor = 1;
            info.comp_info[i].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(job.width) * 4;
    while (info.next_scanline < info.image_height) {
        const size_t row = job.options.bottomRowFirst ? job.height - 1 - info.next_scanline : info.next_scanline;
        JSAMPROW line = const_cast<uint8_t*>(job.pixels + stride * row);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, std::span<const uint8_t> rgba,
                                const JpegOptions& options) {
    // The signs are tested first, as a negative side would become huge when cast to unsigned. A
    // buffer longer than needed is accepted; bad arguments and a failed encode both give an empty
    // vector.
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return {};
    }
    JpegEncodeJob job{rgba.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height), options, nullptr, 0};
    JpegErrorManager errors;
    const bool done = RunJpegEncode(job, errors);
    std::vector<uint8_t> out;
    if (done) out.assign(job.buffer, job.buffer + job.size);
    // The buffer may exist even after a failed encode, and free accepts null when it doesn't.
    std::free(job.buffer);
    return out;
}

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, std::span<const uint8_t> rgba, bool bottomRowFirst) {
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A negative stride has libpng take the rows bottom first, with no flipped copy.
    const png_int_32 stride = (bottomRowFirst ? -1 : 1) * width * 4;
    png_alloc_size_t size = 0;
    // With no memory given this only works out the size; the second call writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested before the bytes are read, so short or empty input ends up as Unknown.
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, out, error);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, out, error);
        case ImageFormat::Unknown:
            break;
    }
    error = "not a PNG or JPEG image";
    return false;
}

}  // namespace engine
