/*
 * Hashes names with zlib's crc32; a CRC of 0x80000000 or more comes out as a negative int32_t.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <zlib.h>

namespace engine {

int32_t StringToHash(std::string_view name) {
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

}  // namespace engine
