#include "ui/Core/HtmlUtil.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::shared_ptr<engine::Regex> Compile(const char* pattern) {
    return std::make_shared<engine::Regex>(pattern, engine::Regex::Singleline);
}

// Every match of `re` in `str` replaced by what `make` builds from its spans.
template <class Make>
std::string ReplaceEach(const engine::Regex& re, const std::string& str, Make&& make) {
    std::string out;
    engine::Regex::Spans spans;
    size_t from = 0;
    while (from <= str.size() && re.Search(str, from, spans)) {
        const engine::Regex::Span& whole = spans[0];
        out.append(str, from, whole.begin - from);
        out += make(spans);
        if (whole.end == whole.begin) {
            if (whole.end >= str.size()) {
                from = str.size() + 1;
                break;
            }
            out += str[whole.end];
            from = whole.end + 1;
        } else {
            from = whole.end;
        }
    }
    if (from < str.size()) out.append(str, from, std::string::npos);
    return out;
}

std::string Group(const std::string& str, const engine::Regex::Span& span) {
    return span.Matched() ? str.substr(span.begin, span.Length()) : std::string();
}

}  // namespace

const std::shared_ptr<engine::Regex>& HtmlUtil::allReg() {
    static const std::shared_ptr<engine::Regex> re = Compile((std::string(IMG) + "|" + A + "|" + EMO).c_str());
    return re;
}

const std::shared_ptr<engine::Regex>& HtmlUtil::imgReg() {
    static const std::shared_ptr<engine::Regex> re = Compile(IMG);
    return re;
}

const std::shared_ptr<engine::Regex>& HtmlUtil::aReg() {
    static const std::shared_ptr<engine::Regex> re = Compile(A);
    return re;
}

const std::shared_ptr<engine::Regex>& HtmlUtil::emoReg() {
    static const std::shared_ptr<engine::Regex> re = Compile(EMO);
    return re;
}

const std::shared_ptr<engine::Regex>& HtmlUtil::sizeBracketReg() {
    static const std::shared_ptr<engine::Regex> re = Compile(SIZE_BRACKET);
    return re;
}

std::string HtmlUtil::Color(const std::string& str, const std::string& color) {
    return "<color=#" + color + "ff>" + str + "</color>";
}

std::string HtmlUtil::Size(const std::string& str, int32_t size) { return Size(str, std::to_string(size)); }

std::string HtmlUtil::Size(const std::string& str, const std::string& size) {
    return "<size=" + size + ">" + str + "</size>";
}

std::string HtmlUtil::Bold(const std::string& str) { return "<b>" + str + "</b>"; }

std::string HtmlUtil::Italic(const std::string& str) { return "<i>" + str + "</i>"; }

std::string HtmlUtil::Img(const std::string& path, float scale, int32_t size, const std::string& click) {
    return "<img src=" + path + " scale=" + FormatNumber(scale) + " size=" + std::to_string(size) + " click=" + click +
           " />";
}

std::string HtmlUtil::Link(const std::string& str, const std::string& linkStr, const std::string& color,
                           bool withBracket) {
    const std::string shown = withBracket ? "[" + str + "]" : str;
    return "<a href=" + linkStr + ">" + Color(shown, color) + "</a>";
}

std::string HtmlUtil::Emo(const std::string& name, float scale, int32_t size) {
    return "<emo name=" + name + " scale=" + FormatNumber(scale) + " size=" + std::to_string(size) + " />";
}

std::string HtmlUtil::ReplaceEmo(const std::string& str, float scale, int32_t size) {
    static const engine::Regex re(EMO_INSTANCE, engine::Regex::Singleline);
    return ReplaceEach(re, str, [&](const engine::Regex::Spans& s) { return Emo(Group(str, s[0]), scale, size); });
}

std::string HtmlUtil::ReplaceSize(const std::string& str) {
    return ReplaceEach(*sizeBracketReg(), str, [&](const engine::Regex::Spans& s) {
        return "<size=" + Group(str, s[1]) + ">" + Group(str, s[2]) + "</size>";
    });
}

std::string HtmlUtil::ReplaceColor(const std::string& str) {
    static const engine::Regex re(COLOR_BRACKET, engine::Regex::Singleline);
    return ReplaceEach(re, str, [&](const engine::Regex::Spans& s) {
        return "<color=#" + Group(str, s[1]) + "ff>" + Group(str, s[2]) + "</color>";
    });
}

std::string HtmlUtil::SetBroastColorTag(const std::string& name, const std::string& color) {
    return "_" + color + "_" + name + "_#_";
}

std::string HtmlUtil::FormatNumber(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

std::optional<float> HtmlUtil::ParseScale(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int32_t> HtmlUtil::ParseSize(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
