/*
 * Computes MD5 digests through OpenSSL's EVP calls, over memory or over a file read in chunks, and
 * compares them as hex text. A digest takes NewContext, then Update, then Final, on a context of
 * its own, so calls share no state. The helpers report failure by throwing; BuildFileMd5 turns
 * that into an empty string, which CheckMd5 cannot match because it accepts only a 32-digit
 * expectation.
 */
#include "foundation/Util/Md5Util.h"

#include <openssl/evp.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

constexpr size_t kDigestSize = 16;
constexpr size_t kFileChunk = 64 * 1024;

// Lets the unique_ptr free the context on any exit, including a throw from Update or Final.
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

Context NewContext() {
    Context context(EVP_MD_CTX_new());
    // The context is already owned here, so a failed init frees it. Init can fail where OpenSSL is
    // set up without MD5.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        throw InvalidOperationException("MD5 is not available.");
    }
    return context;
}

void Update(EVP_MD_CTX* context, const void* data, size_t size) {
    if (EVP_DigestUpdate(context, data, size) != 1) throw InvalidOperationException("MD5 update failed.");
}

std::vector<uint8_t> Final(EVP_MD_CTX* context) {
    // OpenSSL writes into a buffer big enough for its largest digest; the result is then cut to
    // the 16 bytes MD5 yields.
    std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &size) != 1 || size != kDigestSize) {
        throw InvalidOperationException("MD5 final failed.");
    }
    digest.resize(size);
    return digest;
}

std::string FileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The lookup only picks the message; either way the open has failed.
        if (!std::filesystem::exists(path)) throw IOException("Could not find file \"" + path + "\"");
        throw IOException("Could not open file \"" + path + "\"");
    }
    Context context = NewContext();
    std::vector<char> chunk(kFileChunk);
    // The last read usually comes up short and ends the loop, yet gcount still reports its bytes:
    // 150000 bytes arrive as 65536, 65536 and 18928. An empty file adds nothing and gets the
    // digest of no bytes.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) Update(context.get(), chunk.data(), static_cast<size_t>(got));
    }
    // eof alone is the normal end; bad means the read itself failed (a folder, an I/O error).
    if (in.bad() || !in.eof()) throw IOException("Could not read file \"" + path + "\"");
    return Md5Util::FormatMd5(Final(context.get()));
}

}  // namespace

std::vector<uint8_t> Md5Util::CreateMd5(std::span<const uint8_t> bytes) {
    Context context = NewContext();
    Update(context.get(), bytes.data(), bytes.size());
    return Final(context.get());
}

std::string Md5Util::CreateMd5(std::string_view text) {
    return FormatMd5(CreateMd5(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

std::string Md5Util::FormatMd5(std::span<const uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High nibble first, so 0xA7 becomes "a7" and leading zeros are kept.
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

std::string Md5Util::BuildFileMd5(const std::string& path) {
    try {
        return FileDigest(path);
    } catch (...) {
        GLog::Info("===== Build File Md5 Error:" + ExceptionText(std::current_exception()));
        return {};
    }
}

bool Md5Util::IsMd5(std::string_view text) {
    if (text.size() != kDigestSize * 2) return false;
    for (const char c : text) {
        // The cast matters: a negative char passed to isxdigit is undefined behaviour. The same
        // holds for tolower in SameMd5.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool Md5Util::SameMd5(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool Md5Util::CheckMd5(const std::string& path, std::string_view expected) {
    // Must come before the comparison: an unreadable file yields "", which would equal an empty
    // expectation. It also spares reading the file for an unusable one.
    if (!IsMd5(expected)) return false;
    try {
        return SameMd5(BuildFileMd5(path), expected);
    } catch (...) {
        return false;
    }
}

}  // namespace Qy
