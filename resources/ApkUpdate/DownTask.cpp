/*
 * Turns byte counts into the sizes and progress texts shown to the user, and decides whether a
 * file matches its expected MD5. SetTotalSize has to come before SetProgress, which picks its unit
 * and divides by the totals stored there.
 */
#include "resources/ApkUpdate/DownTask.h"

#include <cctype>
#include <cmath>

#include "boot/Util/SystemConfig.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/LogRedact.h"
#include "foundation/Util/Md5Util.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

// Rounds up, so 1025 bytes count as 2 KB; zero and negative values give 0.
int64_t CeilDiv(int64_t value, int64_t by) { return value <= 0 ? 0 : (value + by - 1) / by; }

}  // namespace

void DownTask::SetTotalSize(int64_t value) {
    _totalSize = value;
    totalSizeKb = CeilDiv(value, 1024);
    // 1500000 bytes are 1465 KB and so 2 MB. At 1024 KB or less the MB figure is left as it was,
    // and SetProgress does not read it then.
    if (totalSizeKb > 1024) totalSizeMb = CeilDiv(totalSizeKb, 1024);
}

void DownTask::SetProgress(int64_t cur) {
    // Recorded even when nobody listens for progress.
    CurSize = cur;
    if (!progress) return;
    const int64_t curKb = CeilDiv(cur, 1024);
    double rate = 0;
    std::string text;
    if (totalSizeKb > 1024) {
        // Of those 1500000 bytes, 600000 are 586 KB, rounded up to 1 MB: the text is "1MB/2MB" and
        // the rate 0.5. The rate therefore moves in whole megabytes.
        const int64_t v = CeilDiv(curKb, 1024);
        rate = static_cast<double>(v) / static_cast<double>(totalSizeMb);
        text = std::to_string(v) + "MB/" + std::to_string(totalSizeMb) + "MB";
    } else {
        // An empty file is whole as soon as it is there.
        rate = totalSizeKb > 0 ? static_cast<double>(curKb) / static_cast<double>(totalSizeKb) : 1.0;
        text = std::to_string(curKb) + "KB/" + std::to_string(totalSizeKb) + "KB";
    }
    // Two decimals, ties to even.
    const auto rounded = static_cast<float>(std::nearbyint(rate * 100) / 100);
    // The callback is copied into the closure, so the posted call does not depend on this task
    // still existing.
    LoopManager::RunOnMainThread([callback = progress, rounded, text = std::move(text)] { callback(rounded, text); });
}

bool DownTask::CheckMd5() const { return CheckFileMd5(localPath, md5, url); }

bool DownTask::IsMd5Sign(std::string_view sign) { return Md5Util::IsMd5(sign); }

bool DownTask::AllowUnsignedPatches() { return SystemConfig::GetSysCfg("AllowUnsignedPatches") == "true"; }

bool DownTask::CheckFileMd5(const std::string& filePath, const std::string& sign, const std::string& url) {
    // The sign is judged first, so a file without a usable one is accepted or refused without
    // being read.
    if (!IsMd5Sign(sign)) {
        if (AllowUnsignedPatches()) return true;
        GLog::Warning("<下载Md5校验失败>没有有效的Md5签名，url:" + LogRedact::Url(url) + ";curMd5:" + sign, true);
        return false;
    }
    const std::string fileMd5 = Md5Util::BuildFileMd5(filePath);
    if (Md5Util::SameMd5(fileMd5, sign)) return true;
    GLog::Warning("<下载Md5校验失败>url:" + LogRedact::Url(url) + ";curMd5:" + sign + ";downMd5:" + fileMd5, true);
    return false;
}

}  // namespace Qy
