#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Plugins::Scripts::Comlib {

// Scrambles data in place: inside each processed 64-byte block, 32 byte pairs swap places and the
// moved byte of each pair is bit-rotated. After the first MGROUP blocks only every (INTV + 1)th block
// is processed, so large files stay cheap; the script and config tables are scrambled whole.
class Encrypt {
public:
    static constexpr int32_t MV = 3;
    static constexpr int32_t MGROUP = 5;
    static constexpr int32_t INTV = 100;

    enum class EncryptType : int32_t { Decode = 0, Encode = 1 };

    using Rotate = uint8_t (*)(uint8_t);
    using SwapTable = std::array<std::array<int32_t, 32>, 2>;

    // Pair j swaps the one-based positions swaparr[0][j] and swaparr[1][j] of a block. No position
    // appears twice, which is what makes decoding restore the data.
    static constexpr SwapTable swaparr{{
        {59, 29, 39, 5,  21, 47, 62, 41, 16, 51, 36, 52, 64, 48, 60, 56,
         37, 32, 34, 31, 43, 55, 19, 14, 27, 38, 30, 42, 28, 11, 26, 45},
        {54, 13, 58, 10, 61, 44, 35, 40, 23, 49, 15, 22, 24, 50, 9, 53,
         18, 17, 3,  8,  33, 12, 2,  46, 25, 4,  57, 7,  63, 20, 1, 6},
    }};

    static std::vector<uint8_t>& database_encode(std::vector<uint8_t>& data, std::string_view table);
    static std::vector<uint8_t>& database_decode(std::vector<uint8_t>& data, std::string_view table);

    static void Encryptt(std::vector<uint8_t>& data, EncryptType type, Rotate rotate, const SwapTable& swapArr,
                         int32_t conGourp, int32_t interVal);

    static uint8_t loop_right_mv(uint8_t b) { return static_cast<uint8_t>(b >> MV | b << (8 - MV)); }
    static uint8_t loop_left_mv(uint8_t b) { return static_cast<uint8_t>(b << MV | b >> (8 - MV)); }

    // Rewrite a whole file scrambled or unscrambled, reporting the time taken on the engine console.
    // Throws Qy::IOException when the file cannot be read or written.
    static void encode_file(const std::string& path);
    static void decode_file(const std::string& path);

    // max when v lies outside [min, max] on either side, else v.
    static int32_t Clamp(int32_t v, int32_t min, int32_t max) { return v > max || v < min ? max : v; }
};

}  // namespace Assets::Plugins::Scripts::Comlib
