#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small-file save and read, file MD5, size text, copy and delete for the desktop client.
class TQPCFileUtil {
public:
    static constexpr int64_t kMaxSmallFile = 20'971'520;

    // Creates the parent folder when missing and replaces the file whole; false on any error and
    // for none.
    static bool SaveFile(const std::string& path, const std::optional<std::vector<uint8_t>>& bytes);
    // SaveFile for bytes held elsewhere, without a copy; on failure `error` (when given) says why.
    static bool SaveBytes(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
    static bool SaveFileStr(const std::string& path, std::string_view text);
    // Empty for a file above kMaxSmallFile bytes and on any error.
    static std::vector<uint8_t> ReadSmallFile(const std::string& path);
    static std::string ReadSmallFileString(const std::string& path);
    // Lower-case hex; "" for an empty path, a missing file or an error (logged).
    static std::string MD5File(const std::string& path);
    // size x 100 / unit in integers, then / 100 as a fraction: 1536 is "1.5KB", 1024 is "1024B".
    static std::string FileSizeToStr(int64_t size);
    // A file or a whole folder.
    static void Delete(const std::string& path);
    static void Copy(const std::string& source, const std::string& target);
    // Copies the folder tree over the target's, replacing files of the same name.
    static void CopyAndReplaceDirectory(const std::string& source, const std::string& target);
};
