#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qy {

// MD5 digests of bytes, text and files; CheckMd5 is the file check of the update downloads.
class Md5Util {
public:
    // The raw 16-byte digest.
    static std::vector<uint8_t> CreateMd5(std::span<const uint8_t> bytes);
    // Lower-case hex digest of the text's UTF-8 bytes.
    static std::string CreateMd5(std::string_view text);
    // Lower-case hex, no separators.
    static std::string FormatMd5(std::span<const uint8_t> bytes);
    // Lower-case hex digest of the file's content; "" (and an info line) when it cannot be read.
    static std::string BuildFileMd5(const std::string& path);
    // An expectation that is empty or not 32 characters long is no check at all and passes.
    static bool CheckMd5(const std::string& path, std::string_view expected);
};

}  // namespace Qy
