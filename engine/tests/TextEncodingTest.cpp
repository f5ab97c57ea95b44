#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/TextEncoding.h"

namespace engine {
namespace {

TEST(TextEncoding, DecodesNamedEncodingsAndFailsOnUnknownNamesAndBadBytes) {
    const struct {
        std::string bytes;
        const char* encoding;
        std::optional<std::string> text;
    } cases[] = {
        {"\xC4\xFA\xB5\xC4IP\xCA\xC7 1.2.3.4", "gbk", "\u60A8\u7684IP\u662F 1.2.3.4"},
        {"\xC4\xFA", "GBK", "\u60A8"},
        {"caf\xC3\xA9", "utf-8", "caf\u00E9"},
        {"caf\xE9", "iso-8859-1", "caf\u00E9"},
        {"", "gbk", ""},
        {"\xC4", "gbk", std::nullopt},      // cut short inside a character
        {"\xFF\xFF", "gbk", std::nullopt},  // no such character
        {"\xC3", "utf-8", std::nullopt},
        {"abc", "no-such-encoding", std::nullopt},
        {"abc", "", std::nullopt},
        {"\xFF"
         "abc",
         "utf-8//IGNORE", std::nullopt},  // no way around bad bytes
    };
    for (const auto& c : cases) EXPECT_EQ(TextEncoding::Decode(c.bytes, c.encoding), c.text) << c.encoding;
}

TEST(TextEncoding, TextThatGrowsThreefoldDecodesWhole) {
    std::string cp1252, utf8;
    for (int i = 0; i < 5000; ++i) {
        cp1252 += "\x80";
        utf8 += "\u20AC";
    }
    EXPECT_EQ(TextEncoding::Decode(cp1252, "cp1252"), utf8);
}

}  // namespace
}  // namespace engine
