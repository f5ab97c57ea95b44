#include "boot/LuaBind/Join/LuaFileBlock.h"

#include <utility>

#include "boot/LuaBind/Join/LuaHostHooks.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/Tools/ByteArray.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;

std::unordered_map<std::string, std::unique_ptr<LuaFileBlock>> LuaFileBlock::allBlocks;

LuaFileBlock& LuaFileBlock::GetBlock(const std::string& blockName) {
    if (auto found = allBlocks.find(blockName); found != allBlocks.end()) return *found->second;
    const auto& getLuaData = LuaHostHooks::Slots().getLuaData;
    std::optional<std::vector<uint8_t>> bytes = getLuaData ? getLuaData(blockName) : std::nullopt;
    if (!bytes) throw Qy::ArgumentException("no preloaded Lua block named " + blockName, "blockName");
    auto block = std::make_unique<LuaFileBlock>();
    block->Setup(blockName, std::move(*bytes));
    return *allBlocks.emplace(blockName, std::move(block)).first->second;
}

std::optional<std::vector<uint8_t>> LuaFileBlock::GetData(const std::string& fileName) const {
    const auto found = files.find(fileName);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

void LuaFileBlock::Setup(const std::string& blockName, std::vector<uint8_t> bytes) {
    ByteArray reader;
    reader.ResetBuffer(std::move(bytes));
    const int32_t count = reader.ReadInt();
    for (int32_t i = 0; i < count; ++i) {
        std::string name = reader.ReadUtf();
        const int32_t length = reader.ReadInt();
        if (length < 0) throw Qy::ArgumentException("a negative script length in the Lua block " + blockName);
        if (length > reader.Length() - reader.Position())
            throw Qy::EndOfStreamException("the Lua block " + blockName + " is cut short");
        std::vector<uint8_t> data(static_cast<size_t>(length));
        reader.ReadBytes(data, 0, length);
        if (!files.emplace(name, std::move(data)).second) {
            throw Qy::ArgumentException("the Lua block " + blockName + " holds two scripts named " + name);
        }
    }
}

}  // namespace Script::LuaBind::Join
