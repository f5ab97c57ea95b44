#pragma once

#include <cstdint>
#include <string>

namespace Qy::Loader {

// One entry of the remote-bundle manifest "config/remoteres.json".
struct ResInfoVo {
    std::string abName;
    std::string md5;
    int32_t v = 0;       // the version the device must hold
    int32_t remote = 1;  // 1 for every manifest entry
    int32_t seq = 0;
};

}  // namespace Qy::Loader
