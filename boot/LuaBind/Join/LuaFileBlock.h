#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Script::LuaBind::Join {

// A packed block of scripts from the preload table (big-endian, read through ByteArray): a signed
// 32-bit count, then per script its name (signed 16-bit byte count and UTF-8), a signed 32-bit
// length and the bytes. Blocks are parsed once and kept for the process. Main thread only.
class LuaFileBlock {
public:
    // The cached block, or the one built from PreloadResMgr's bytes; throws Qy::ArgumentException
    // when the preload has no such block, or its bytes are malformed.
    static LuaFileBlock& GetBlock(const std::string& blockName);
    // The script's bytes, which stay in the block; none when there is no such script.
    std::optional<std::vector<uint8_t>> GetData(const std::string& fileName) const;
    // Parses the block; throws Qy::EndOfStreamException when it is cut short, Qy::ArgumentException
    // for a negative length or a repeated name.
    void Setup(const std::string& blockName, std::vector<uint8_t> bytes);

    static std::unordered_map<std::string, std::unique_ptr<LuaFileBlock>> allBlocks;
    std::unordered_map<std::string, std::vector<uint8_t>> files;
};

}  // namespace Script::LuaBind::Join
