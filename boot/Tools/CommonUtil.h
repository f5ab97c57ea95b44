#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Text and layout shortcuts for the scripts.
class CommonUtil {
public:
    static void CopyText(const std::string& copyText);
    // Sets the text of the text package's text on `trans`, when it has one; a null transform raises
    // the null-reference error.
    static void SetRichTextText(engine::Transform* trans, const std::string& text);
    // `text` as a composite format over the names ({0}, {1}, ...), its escapes then turned into the
    // characters; raises the format error when it names more arguments than there are.
    static void SetRichTextSprite(engine::Transform* trans, const std::string& text,
                                  const std::vector<std::string>& spriteNames);
    // Five ordinal replace-all passes, in this order: "\n" to a line feed, "\t" to a tab, two
    // backslashes to one, backslash-quote to a quote, backslash-apostrophe to an apostrophe.
    static std::string ProcessEscapedCharacters(std::string_view input);
    // The object's layout element must be there.
    static void SetLayoutElementMinHeight(engine::GameObject* go, int32_t height);
    // Reads the object's timeline component and does nothing with it.
    static void PlayTimeLine(engine::GameObject* go);
};
