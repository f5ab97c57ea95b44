#include "foundation/Comlib/Tools/Zip.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/Tools/ZipExtractor.h"

namespace Assets::Plugins::Scripts::Comlib::Tools {

namespace {

namespace fs = std::filesystem;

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

// Puts the unpacked files in place only once all of them are out, so the installed files are the
// old set or the new one: each file that would be replaced is first moved aside, then the new one
// is renamed in (renames need no room on the disk); any failure moves everything back.
class Install {
public:
    Install(fs::path target, fs::path staging, fs::path aside)
        : _target(std::move(target)), _staging(std::move(staging)), _aside(std::move(aside)) {}

    // Empty on success, else why nothing was installed.
    std::string Run() {
        std::error_code ec;
        const fs::path root = fs::weakly_canonical(_target, ec);
        if (ec) return "cannot resolve " + _target.string() + ": " + ec.message();
        for (fs::recursive_directory_iterator it(_staging, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path relative = it->path().lexically_relative(_staging);
            const fs::path destination = _target / relative;
            // A symbolic link already on disk must not carry an entry out of the target.
            const fs::path resolved = fs::weakly_canonical(destination, ec);
            if (ec || resolved == root || !ZipExtractor::IsInside(resolved, root)) {
                return Undo("refused " + relative.generic_string() + ": it would land outside " + _target.string());
            }
            if (it->is_directory(ec)) {
                fs::create_directories(destination, ec);
            } else if (!Place(relative, destination, ec)) {
                return Undo("cannot install " + relative.generic_string() + ": " + ec.message());
            }
            if (ec) return Undo("cannot install " + relative.generic_string() + ": " + ec.message());
        }
        if (ec) return Undo("cannot list the unpacked files: " + ec.message());
        fs::remove_all(_aside, ec);
        return {};
    }

private:
    bool Place(const fs::path& relative, const fs::path& destination, std::error_code& ec) {
        fs::create_directories(destination.parent_path(), ec);
        if (ec) return false;
        Moved moved{relative, false};
        const fs::file_status old = fs::symlink_status(destination, ec);
        if (fs::is_directory(old)) {
            ec = std::make_error_code(std::errc::is_a_directory);  // a folder is never replaced by a file
            return false;
        }
        if (fs::exists(old)) {
            fs::create_directories((_aside / relative).parent_path(), ec);
            if (ec) return false;
            fs::rename(destination, _aside / relative, ec);
            if (ec) return false;
            moved.hadOld = true;
        }
        fs::rename(_staging / relative, destination, ec);
        if (ec) {
            if (moved.hadOld) {
                std::error_code ignored;
                fs::rename(_aside / relative, destination, ignored);
            }
            return false;
        }
        _moved.push_back(std::move(moved));
        return true;
    }

    std::string Undo(std::string why) {
        for (auto it = _moved.rbegin(); it != _moved.rend(); ++it) {
            std::error_code ignored;
            fs::remove(_target / it->relative, ignored);
            if (it->hadOld) fs::rename(_aside / it->relative, _target / it->relative, ignored);
        }
        std::error_code ignored;
        fs::remove_all(_aside, ignored);
        return why;
    }

    struct Moved {
        fs::path relative;
        bool hadOld;
    };
    fs::path _target, _staging, _aside;
    std::vector<Moved> _moved;
};

}  // namespace

void Zip::UnZip(const std::string& zipFilePathName, const std::string& unZipDir, const ProcessCallBack& processCallBack,
                const CompleteCallBack& completeCallBack, const ErrorCallback& errorCallback) {
    std::error_code ec;
    fs::path target = fs::absolute(unZipDir, ec).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    // Beside the target, on the same file system, so that putting files in place is a rename.
    const fs::path staging = target.parent_path() / (target.filename().string() + ".unzip-staging");
    const fs::path aside = target.parent_path() / (target.filename().string() + ".unzip-aside");
    fs::remove_all(staging, ec);
    fs::remove_all(aside, ec);

    std::vector<std::string> entries;
    ZipExtractOptions options;
    options.onProgress = [&](int64_t index, int64_t count, const std::string& name) {
        if (NamesFile(name)) entries.push_back(name);
        Call(processCallBack, "progress", count, index + 1);
    };
    ZipExtractResult result;
    std::string error;
    try {
        result = ZipExtractor::ExtractFile(zipFilePathName, staging.string(), options);
        if (!result.ok) {
            error = result.error.empty() ? std::string("Zip extraction failed") : result.error;
        } else {
            fs::create_directories(target);
            error = Install(target, staging, aside).Run();
        }
    } catch (const std::exception& e) {
        // Out of memory or a file-system failure the extractor did not turn into a result.
        error = e.what();
    }
    fs::remove_all(staging, ec);
    if (error.empty()) {
        Call(completeCallBack, "complete", entries);
    } else {
        Call(errorCallback, "error", error);
    }
}

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
