#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Qy {

// The themed images are packaged on the native side and read through the Java helper bridge of the
// platform SDK layer, which sits above this library. That layer installs its reader here at
// start-up; until then, and after Install(nullptr), there are no images. Main thread only.
class QyImageHook {
public:
    // The encoded bytes of the image at that path, none when there are none; may throw.
    using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

    static void Install(Reader reader) { Slot() = std::move(reader); }
    static bool IsInstalled() { return static_cast<bool>(Slot()); }
    static std::optional<std::vector<uint8_t>> Get(const std::string& path) {
        const Reader& reader = Slot();
        return reader ? reader(path) : std::nullopt;
    }

private:
    static Reader& Slot() {
        static Reader reader;
        return reader;
    }
};

}  // namespace Qy
