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
    // True when the text is a digest: 32 hexadecimal digits, in either case.
    static bool IsMd5(std::string_view text);
    // Whether two digests are the same, ignoring the case of their hex digits.
    static bool SameMd5(std::string_view a, std::string_view b);
    // The file's digest against the expected one, in either case. An expectation that is no digest
    // (empty, another length, not hex) fails: an unusable sign proves nothing about the file.
    static bool CheckMd5(const std::string& path, std::string_view expected);
};

}  // namespace Qy
