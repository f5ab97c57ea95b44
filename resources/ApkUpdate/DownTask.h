#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Qy {

// One file of the download queue: where it comes from, where it goes, the digest it must match,
// the tries left and the caller's callbacks (all run on the main thread).
class DownTask {
public:
    using Progress = std::function<void(float rate, const std::string& text)>;
    using Callback = std::function<void(DownTask& task)>;

    DownTask() = default;
    DownTask(std::string url, std::string localPath, std::string md5)
        : url(std::move(url)), localPath(std::move(localPath)), md5(std::move(md5)) {}

    std::string url;
    std::string localPath;
    // Expected lower-case hexadecimal MD5 of the whole file.
    std::string md5;
    int32_t tryTime = 3;
    Progress progress;
    Callback complete;
    Callback fail;

    int64_t totalSizeKb = 0;
    // Set only when totalSizeKb exceeds 1024.
    int64_t totalSizeMb = 0;
    int64_t CurSize = 0;

    int64_t TotalSize() const { return _totalSize; }
    void SetTotalSize(int64_t value);

    // Records cur and posts progress(rate, text) to the main thread: "<n>MB/<total>MB" above
    // 1024 KB in all, else "<n>KB/<total>KB", both counts rounded up, rate to two decimals.
    void SetProgress(int64_t cur);
    // The downloaded file against md5 (see CheckFileMd5); a failure is logged.
    bool CheckMd5() const;

    // True when the sign is a digest that can be checked: 32 hexadecimal digits, in either case.
    static bool IsMd5Sign(std::string_view sign);
    // The built-in setting "AllowUnsignedPatches" is "true": files without a usable sign are
    // taken unchecked (development servers).
    static bool AllowUnsignedPatches();
    // A file matches its sign when the sign is usable and equals the file's lower-case MD5; a file
    // without a usable sign passes only when AllowUnsignedPatches. Logs why a file fails; url
    // only names the source in that line.
    static bool CheckFileMd5(const std::string& filePath, const std::string& sign, const std::string& url = {});

private:
    int64_t _totalSize = 0;
};

}  // namespace Qy
