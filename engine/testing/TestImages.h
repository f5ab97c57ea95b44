#pragma once

#include <cstdint>
#include <vector>

namespace engine::testing {

// Picture files made in memory for decode tests, from RGBA8 pixels with rows top first (as the files
// store them): width * height * 4 bytes, or one RGBA pixel that fills the picture; other sizes throw.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
// Alpha is dropped (JPEG has none). Full-resolution colour at quality 100, so flat areas come back
// within a step or two of what went in.
std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, const std::vector<uint8_t>& rgba, int quality = 100);

}  // namespace engine::testing
