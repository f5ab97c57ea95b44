#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qy {

// A small XML element tree: a tag, its text, attributes in insertion order and child elements.
// Text and attribute values are held unescaped; ToString escapes them.
class SecurityElement {
public:
    // Throws Qy::ArgumentException for a tag that is empty or holds white space or any of <>&"'/=.
    explicit SecurityElement(std::string tag, std::string text = {});

    const std::string& Tag() const { return _tag; }
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // Throws Qy::ArgumentException for an invalid name (as for tags) or a name already present.
    void AddAttribute(std::string name, std::string value);
    // Null when absent.
    const std::string* Attribute(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Attributes() const { return _attributes; }

    // Returns the child as stored; the reference lasts until the next AddChild on this element.
    SecurityElement& AddChild(SecurityElement child);
    const std::vector<SecurityElement>& Children() const { return _children; }
    std::vector<SecurityElement>& Children() { return _children; }
    // The first child with the tag; null when none.
    const SecurityElement* SearchForChildByTag(std::string_view tag) const;

    // `<tag name="value">text` then each child on its own line and `</tag>`, or `<tag/>` when
    // there is neither text nor children; every element ends with "\n".
    std::string ToString() const;

    // Replaces < > " ' & by their entities.
    static std::string Escape(std::string_view text);

private:
    void Write(std::string& out) const;

    std::string _tag;
    std::string _text;
    std::vector<std::pair<std::string, std::string>> _attributes;
    std::vector<SecurityElement> _children;
};

}  // namespace Qy
