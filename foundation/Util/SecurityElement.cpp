/*
 * Builds an XML element tree and turns it into text. Tags and attribute names are checked on the
 * way in and later written out as they stand, while text and attribute values are stored raw and
 * pass through Escape during writing. ToString starts the output string, and Write appends to it,
 * calling itself on the children depth first.
 */
#include "foundation/Util/SecurityElement.h"

#include "foundation/Comlib/Exceptions.h"

namespace Qy {

namespace {

// Works byte by byte on a deny list: digits, colons and the bytes of non-ASCII characters pass in
// any place, so "1a" is a valid name here while "a b" is not.
bool IsValidName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        switch (c) {
            case ' ':
            case '\t':
            case '\r':
            case '\n':
            case '<':
            case '>':
            case '&':
            case '"':
            case '\'':
            case '/':
            case '=':
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

SecurityElement::SecurityElement(std::string tag, std::string text) : _tag(std::move(tag)), _text(std::move(text)) {
    // Reads _tag, not tag, because the parameter was already moved from in the initializer list.
    if (!IsValidName(_tag)) throw ArgumentException("Invalid element tag '" + _tag + "'.", "tag");
}

void SecurityElement::AddAttribute(std::string name, std::string value) {
    if (!IsValidName(name)) throw ArgumentException("Invalid attribute name '" + name + "'.", "name");
    // This search comes before the append and keeps names unique, so Attribute can stop at its
    // first match.
    if (Attribute(name)) throw ArgumentException("Attribute '" + name + "' already exists.", "name");
    _attributes.emplace_back(std::move(name), std::move(value));
}

const std::string* SecurityElement::Attribute(std::string_view name) const {
    for (const auto& [key, value] : _attributes) {
        // Points into the vector, so a later AddAttribute that reallocates it leaves the pointer
        // dangling.
        if (key == name) return &value;
    }
    return nullptr;
}

SecurityElement& SecurityElement::AddChild(SecurityElement child) {
    _children.push_back(std::move(child));
    return _children.back();
}

const SecurityElement* SecurityElement::SearchForChildByTag(std::string_view tag) const {
    for (const SecurityElement& child : _children) {
        if (child._tag == tag) return &child;
    }
    return nullptr;
}

std::string SecurityElement::ToString() const {
    std::string out;
    Write(out);
    return out;
}

void SecurityElement::Write(std::string& out) const {
    out += '<';
    out += _tag;
    for (const auto& [name, value] : _attributes) {
        out += ' ';
        out += name;
        out += "=\"";
        out += Escape(value);
        out += '"';
    }
    // An element whose text was set to an empty string also takes this short form.
    if (_text.empty() && _children.empty()) {
        out += "/>\n";
        return;
    }
    out += '>';
    out += Escape(_text);
    if (!_children.empty()) {
        out += '\n';
        for (const SecurityElement& child : _children) child.Write(out);
    }
    out += "</";
    out += _tag;
    out += ">\n";
}

std::string SecurityElement::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '&':
                // Each input character is looked at once, so entities already produced are not
                // escaped again; an input of "&lt;" comes out as "&amp;lt;".
                out += "&amp;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace Qy
