/*
 * Checks FormatComposite with two tables, one of formats with their expected text and one of
 * formats that must throw FormatError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CompositeFormat.h"

namespace {

using engine::FormatComposite;
using engine::FormatError;

TEST(CompositeFormat, ReadsItemsAlignmentsFormatsAndDoubledBraces) {
    const std::vector<std::string> args{"gold", "ab", "字"};
    // In "{0 , 5:x}|" the spaces around the comma are ignored, the format x has no effect on text,
    // and "gold" is padded to five, giving " gold|".
    const std::pair<const char*, const char*> cases[] = {
        {"{0} and {1}", "gold and ab"},
        {"{1}{1}{0}", "ababgold"},
        {"[{1,4}]", "[  ab]"},
        {"[{1,-4}]", "[ab  ]"},
        {"[{2,3}]", "[  字]"},  // counted in UTF-16 units
        {"{0:N2}", "gold"},     // text takes no format
        {"{0 , 5:x}|", " gold|"},
        {"{{0}} }}{{", "{0} }{"},
        {"{0:a}}b}", "gold"},  // a doubled brace inside the format part
        {"", ""},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(FormatComposite(format, args), expected) << format;
}

TEST(CompositeFormat, MalformedItemsAndMissingArgumentsRaise) {
    const std::vector<std::string> args{"only"};
    // "{1}" fails because there is one argument. "{ 0}" fails too: space is allowed after the
    // index but not before it.
    for (const char* format :
         {"{1}", "{0", "{", "}", "a } b", "{x}", "{-1}", "{0,}", "{0,x}", "{0:{}", "{ 0}", "{1000000}"}) {
        EXPECT_THROW(FormatComposite(format, args), FormatError) << format;
    }
}

}  // namespace
