#include "publisher_sdk/TQSDKPC_Core/TQPCDD.h"

#include <charconv>

#include "engine/ui/Utf16.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

TQPCDD::DEDD::DEDD() { SetToken(std::nullopt); }

TQPCDD::DEDD& TQPCDD::Instance() {
    static DEDD instance;
    return instance;
}

std::string TQPCDD::DEDD::Token() const { return S ? *S : std::string(K); }

void TQPCDD::DEDD::SetToken(std::optional<std::string_view> token) {
    T.clear();
    S = token ? std::optional<std::string>(*token) : std::nullopt;
    _index.fill(-1);
    auto add = [&](char c) {
        if (T.size() < 64 && _index[static_cast<uint8_t>(c)] < 0) {
            _index[static_cast<uint8_t>(c)] = static_cast<int8_t>(T.size());
            T += c;
        }
    };
    if (token) {
        for (const char c : *token) add(c);
    }
    for (const char c : K) add(c);
}

void TQPCDD::DEDD::EnsureAlphabet() {
    if (T.size() != 64) SetToken(K);
}

std::string TQPCDD::DEDD::Encode(std::span<const uint8_t> bytes) {
    EnsureAlphabet();
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text += T[(group >> shift) & 0x3F];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        const uint32_t group = uint32_t{bytes[i]} << 4;  // 8 bits padded to 12
        text += T[(group >> 6) & 0x3F];
        text += T[group & 0x3F];
    } else if (rest == 2) {
        const uint32_t group = ((uint32_t{bytes[i]} << 8) | bytes[i + 1]) << 2;  // 16 bits padded to 18
        text += T[(group >> 12) & 0x3F];
        text += T[(group >> 6) & 0x3F];
        text += T[group & 0x3F];
    }
    return text;
}

bool TQPCDD::DEDD::TryDecode(std::string_view text, std::vector<uint8_t>& bytes) {
    EnsureAlphabet();
    bytes.clear();
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int8_t value = _index[static_cast<uint8_t>(c)];
        if (value < 0) {
            bytes.clear();
            return false;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> count));
            bits &= (1u << count) - 1;
        }
    }
    return true;
}

std::vector<uint8_t> TQPCDD::DEDD::Decode(std::string_view text) {
    std::vector<uint8_t> bytes;
    if (!TryDecode(text, bytes)) TQPCLog::Error(TQPCStored::Get(TQPCText::DecodeBadSymbol) + std::string(text));
    return bytes;
}

std::optional<std::string> TQPCDD::DEDD::DD(std::optional<std::string_view> text) {
    if (!text || text->empty()) return text ? std::optional<std::string>(*text) : std::nullopt;
    const std::vector<uint8_t> bytes = Decode(*text);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> TQPCDD::DEDD::DE(std::optional<std::string_view> text) {
    if (!text || text->empty()) return text ? std::optional<std::string>(*text) : std::nullopt;
    return Encode(std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
}

std::optional<std::vector<uint8_t>> TQPCDD::DEDD::DE(const std::optional<std::vector<uint8_t>>& bytes) {
    if (!bytes) return std::nullopt;
    const std::string text = Encode(*bytes);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::optional<std::string> TQPCDD::DEDD::DD(const std::optional<std::vector<uint8_t>>& bytes) {
    if (!bytes) return std::nullopt;
    const std::vector<uint8_t> plain =
        Decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return std::string(plain.begin(), plain.end());
}

std::string TQPCDD::DEDD::HtmlDecode(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semi = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (!digits.empty() && ec == std::errc() && ptr == digits.data() + digits.size() && code <= 0x10FFFF &&
                (code < 0xD800 || code > 0xDFFF)) {
                engine::utf16::AppendUtf8(out, code);
                done = true;
            }
        } else {
            for (const auto& [entity, plain] : kNamed) {
                if (name == entity) {
                    out += plain;
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}
