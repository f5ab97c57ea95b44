#include "foundation/Comlib/Tools/Zip.h"

#include <exception>

#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/Tools/ZipExtractor.h"

namespace Assets::Plugins::Scripts::Comlib::Tools {

namespace {

bool NamesFile(const std::string& name) { return !name.empty() && name.back() != '/' && name.back() != '\\'; }

// The callbacks belong to the caller: one that throws is logged and the unpacking goes on.
template <class F, class... A>
void Call(const F& callback, const char* what, A&&... args) {
    if (!callback) return;
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        GLog::Error(std::string("Zip.UnZip ") + what + " callback failed: " + e.what(), true);
    } catch (...) {
        GLog::Error(std::string("Zip.UnZip ") + what + " callback failed", true);
    }
}

}  // namespace

void Zip::UnZip(const std::string& zipFilePathName, const std::string& unZipDir, const ProcessCallBack& processCallBack,
                const CompleteCallBack& completeCallBack, const ErrorCallback& errorCallback) {
    std::vector<std::string> entries;
    ZipExtractOptions options;
    options.onProgress = [&](int64_t index, int64_t count, const std::string& name) {
        if (NamesFile(name)) entries.push_back(name);
        Call(processCallBack, "progress", count, index + 1);
    };
    ZipExtractResult result;
    try {
        result = ZipExtractor::ExtractFile(zipFilePathName, unZipDir, options);
    } catch (const std::exception& e) {
        // Out of memory or a file-system failure the extractor did not turn into a result.
        result.ok = false;
        result.error = e.what();
    }
    if (result.ok) {
        Call(completeCallBack, "complete", entries);
    } else {
        Call(errorCallback, "error", result.error.empty() ? std::string("Zip extraction failed") : result.error);
    }
}

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
