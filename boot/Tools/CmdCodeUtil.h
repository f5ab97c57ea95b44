#pragma once

#include <cstdint>

// Network message ids: the command in bits 16-31, the sub-command in bits 0-15, one signed 32-bit
// value. Packing wraps around as the peers' 32-bit arithmetic does, so it is done unsigned and read
// back signed (a signed overflow is undefined in C++).
class CmdCodeUtil {
public:
    // Arithmetic: the sign is kept.
    static int32_t GetCmd(int32_t merge) { return merge >> 16; }
    static int32_t GetSubCmd(int32_t merge) { return merge & 0xFFFF; }
    // The sub-command is added, not OR-ed, so a negative or wide one carries into the command.
    static int32_t GetMergeCmd(int32_t cmd, int32_t subCmd) {
        return static_cast<int32_t>((static_cast<uint32_t>(cmd) << 16) + static_cast<uint32_t>(subCmd));
    }
};
