#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Regex.h"

// Builds the rich label's markup and turns the chat's bracket shorthands into it. Numbers are
// written in their shortest form with a point ("1", "0.8"), whatever the process locale, as the
// patterns read them.
class HtmlUtil {
public:
    static constexpr const char* IMG = "<img src=(.+?) scale=(\\d*\\.?\\d+?) size=(\\d+) click=(.+?) />";
    static constexpr const char* A = "<a href=([^>]+)>(.*?)</a>";
    static constexpr const char* EMO = "<emo name=(.+?) scale=(\\d*\\.?\\d+?) size=(\\d+) />";
    static constexpr const char* EMO_INSTANCE = "(&\\d+;)";
    static constexpr const char* SIZE_BRACKET = "\\[size=(\\d+)\\](.*?)\\[size\\]";
    static constexpr const char* COLOR_BRACKET = "\\[color=([0-9a-fA-F]+)\\](.*?)\\[color\\]";
    static constexpr const char* BLANK = "\u3000";
    // An image that is not clickable.
    static constexpr const char* EMPTY_CLICK = " ";
    static constexpr int32_t DEFAULT_FONT_SIZE = 24;

    // Compiled once, single-line ("." matches a line break too). allReg is IMG|A|EMO: groups 1-4
    // are the image's, 5-6 the link's, 7-9 the emoji's.
    static const std::shared_ptr<engine::Regex>& allReg();
    static const std::shared_ptr<engine::Regex>& imgReg();
    static const std::shared_ptr<engine::Regex>& aReg();
    static const std::shared_ptr<engine::Regex>& emoReg();
    static const std::shared_ptr<engine::Regex>& sizeBracketReg();

    static std::string Color(const std::string& str, const std::string& color);
    static std::string Size(const std::string& str, int32_t size);
    static std::string Size(const std::string& str, const std::string& size);
    static std::string Bold(const std::string& str);
    static std::string Italic(const std::string& str);
    static std::string Img(const std::string& path, float scale = 1, int32_t size = DEFAULT_FONT_SIZE,
                           const std::string& click = EMPTY_CLICK);
    static std::string Link(const std::string& str, const std::string& linkStr, const std::string& color = "00ff00",
                            bool withBracket = true);
    static std::string Emo(const std::string& name, float scale = 1, int32_t size = DEFAULT_FONT_SIZE);
    // Every "&" + digits + ";" becomes an emoji tag named by the whole token.
    static std::string ReplaceEmo(const std::string& str, float scale, int32_t size);
    static std::string ReplaceSize(const std::string& str);
    static std::string ReplaceColor(const std::string& str);
    static std::string SetBroastColorTag(const std::string& name, const std::string& color);

    // The shortest text that reads back as the same float, with a point.
    static std::string FormatNumber(float value);
    // Markup numbers, read with a point; none for text that is not one, or out of range.
    static std::optional<float> ParseScale(std::string_view text);
    static std::optional<int32_t> ParseSize(std::string_view text);
};
