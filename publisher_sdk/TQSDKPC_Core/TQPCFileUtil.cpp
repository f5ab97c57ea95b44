#include "publisher_sdk/TQSDKPC_Core/TQPCFileUtil.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/DiskWrite.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"

namespace fs = std::filesystem;

bool TQPCFileUtil::SaveFile(const std::string& path, const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes && SaveBytes(path, *bytes);
}

bool TQPCFileUtil::SaveBytes(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    if (path.empty()) {
        if (error) *error = TQPCStored::Get(TQPCText::SaveNoPath);
        return false;
    }
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        if (error) *error = parent.string() + ": " + ec.message();
        return false;
    }
    return engine::DiskWrite::WriteAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool TQPCFileUtil::SaveFileStr(const std::string& path, std::string_view text) {
    return SaveFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> TQPCFileUtil::ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxSmallFile) return {};
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

std::string TQPCFileUtil::ReadSmallFileString(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadSmallFile(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string TQPCFileUtil::MD5File(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return "";
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::system_error(errno, std::generic_category(), path);
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5");
        std::vector<char> chunk(64 * 1024);
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            if (in.gcount() > 0) EVP_DigestUpdate(context.get(), chunk.data(), static_cast<size_t>(in.gcount()));
        }
        if (in.bad()) throw std::system_error(EIO, std::generic_category(), path);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) throw std::runtime_error("MD5");
        return TQPCUtil::ToHex(std::span<const uint8_t>(digest, size));
    } catch (const std::exception& e) {
        TQPCLog::Log(TQPCStored::Get(TQPCText::Md5FileFailed) + e.what());
        return "";
    }
}

std::string TQPCFileUtil::FileSizeToStr(int64_t size) {
    constexpr int64_t kKB = 1024, kMB = 1'048'576, kGB = 1'073'741'824;
    auto scaled = [&](int64_t unit, TQPCText name) {
        // Two decimals at most, without trailing zeros: 150 hundredths is "1.5".
        const int64_t hundredths = size * 100 / unit;
        std::string text = std::to_string(hundredths / 100);
        if (const int64_t rest = hundredths % 100; rest != 0) {
            text += '.';
            text += static_cast<char>('0' + rest / 10);
            if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
        }
        return text + TQPCStored::Get(name);
    };
    if (size > kGB) return scaled(kGB, TQPCText::UnitGB);
    if (size > kMB) return scaled(kMB, TQPCText::UnitMB);
    if (size > kKB) return scaled(kKB, TQPCText::UnitKB);
    return std::to_string(size) + TQPCStored::Get(TQPCText::UnitB);
}

void TQPCFileUtil::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) TQPCLog::Log(TQPCStored::Get(TQPCText::DeleteFailed) + path + ", " + ec.message());
}

void TQPCFileUtil::Copy(const std::string& source, const std::string& target) {
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) TQPCLog::Log(TQPCStored::Get(TQPCText::CopyFailed) + source + " -> " + target + ", " + ec.message());
}

void TQPCFileUtil::CopyAndReplaceDirectory(const std::string& source, const std::string& target) {
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!ec) fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        TQPCLog::Log(TQPCStored::Get(TQPCText::CopyDirectoryFailed) + source + " -> " + target + ", " + ec.message());
    }
}
