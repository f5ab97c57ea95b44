#include "foundation/Comlib/Tools/Encrypt.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/core/Console.h"
#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Comlib {

namespace {

// Script and config tables are small and read whole, so every block of theirs is scrambled.
int32_t Interval(std::string_view table) { return table == "ResConf" || table == "LUAScript" ? 0 : Encrypt::INTV; }

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Qy::IOException("Could not find file \"" + path + "\".");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw Qy::IOException("Could not write file \"" + path + "\".");
}

int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::vector<uint8_t>& Encrypt::database_encode(std::vector<uint8_t>& data, std::string_view table) {
    Encryptt(data, EncryptType::Encode, loop_right_mv, swaparr, MGROUP, Interval(table));
    return data;
}

std::vector<uint8_t>& Encrypt::database_decode(std::vector<uint8_t>& data, std::string_view table) {
    Encryptt(data, EncryptType::Decode, loop_left_mv, swaparr, MGROUP, Interval(table));
    return data;
}

void Encrypt::Encryptt(std::vector<uint8_t>& data, EncryptType type, Rotate rotate, const SwapTable& swapArr,
                       int32_t conGourp, int32_t interVal) {
    const bool encode = type == EncryptType::Encode;
    const std::array<int32_t, 32>& from = encode ? swapArr[0] : swapArr[1];
    const std::array<int32_t, 32>& to = encode ? swapArr[1] : swapArr[0];
    const int64_t length = static_cast<int64_t>(data.size());
    const int64_t sparseStep = 64 + static_cast<int64_t>(interVal) * 64;
    for (int64_t start = 0, block = 0; start < length; ++block) {
        const int64_t end = std::min<int64_t>(start + 64, length);
        for (size_t j = 0; j < from.size(); ++j) {
            const int64_t a = start + from[j] - 1;
            const int64_t b = start + to[j] - 1;
            if (a < start || b < start || a >= end || b >= end) continue;
            const uint8_t t = rotate(data[a]);
            data[a] = data[b];
            data[b] = t;
        }
        start += block < conGourp ? 64 : sparseStep;
    }
}

void Encrypt::encode_file(const std::string& path) {
    engine::Console::Log("===========" + path);
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> data = ReadAll(path);
    database_encode(data, "");
    engine::Console::Log("=========encode==========cost time:" + std::to_string(MillisecondsSince(start)));
    WriteAll(path, data);
}

void Encrypt::decode_file(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> data = ReadAll(path);
    database_decode(data, "");
    engine::Console::Log("==============decode=====cost time:" + std::to_string(MillisecondsSince(start)));
    WriteAll(path, data);
}

}  // namespace Assets::Plugins::Scripts::Comlib
