#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Assets::Plugins::Scripts::Comlib::Tools {

// Unpacks one update archive into a folder through the system's zip extractor, reporting progress
// after every entry, then either the written file entries or an error.
class Zip {
public:
    using ProcessCallBack = std::function<void(int64_t count, int64_t index)>;
    using CompleteCallBack = std::function<void(const std::vector<std::string>& entries)>;
    using ErrorCallback = std::function<void(const std::string& message)>;

    // Runs to its end on the calling thread (any thread) and calls the callbacks there; each may
    // be null. processCallBack gets (entry count, entries handled so far) after each entry;
    // completeCallBack the file entries' names as stored, in archive order. The archive is unpacked
    // into a staging folder beside unZipDir ("<dir>.unzip-staging"), and its files replace the
    // installed ones only once the whole archive is out. An archive holding an entry that would
    // land outside unZipDir, and any open, read or write failure (a full disk), end in
    // errorCallback with the installed files as they were and no staging left.
    static void UnZip(const std::string& zipFilePathName, const std::string& unZipDir,
                      const ProcessCallBack& processCallBack, const CompleteCallBack& completeCallBack,
                      const ErrorCallback& errorCallback);
};

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
