#include "engine/core/StackTrace.h"

#include <algorithm>
#include <boost/stacktrace.hpp>
#include <cctype>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxFrames = 128;

std::mutex& ProviderMutex() {
    static std::mutex mutex;
    return mutex;
}

StackTrace::Provider& CurrentProvider() {
    static StackTrace::Provider provider;
    return provider;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool IsOperatorAt(std::string_view s, size_t i) {
    constexpr std::string_view kWord = "operator";
    if (s.compare(i, kWord.size(), kWord) != 0) return false;
    if (i > 0 && IsIdentChar(s[i - 1])) return false;
    return i + kWord.size() >= s.size() || !IsIdentChar(s[i + kWord.size()]);
}

// Length of the operator name starting at i ("operator()", "operator<<", "operator new[]",
// "operator std::string"), so that its symbols are not read as brackets or scope.
size_t OperatorLength(std::string_view s, size_t i) {
    size_t j = i + 8;
    if (j + 1 < s.size() && (s.compare(j, 2, "()") == 0 || s.compare(j, 2, "[]") == 0)) return j + 2 - i;
    if (j < s.size() && s[j] == ' ') {
        // new, delete, co_await or a conversion: runs to the parameter list.
        int depth = 0;
        for (++j; j < s.size(); ++j) {
            const char c = s[j];
            if (c == '<' || c == '[') ++depth;
            if (c == '>' || c == ']') depth = std::max(0, depth - 1);
            if (c == '(' && depth == 0) break;
        }
        return j - i;
    }
    constexpr std::string_view kSymbols = "+-*/%^&|~!=<>,\"";
    while (j < s.size() && kSymbols.find(s[j]) != std::string_view::npos) ++j;
    // The demangler writes "operator<< <char>" to keep the template arguments apart.
    if (j + 1 < s.size() && s[j] == ' ' && s[j + 1] == '<') ++j;
    return j - i;
}

bool IsOpenBracket(char c) { return c == '(' || c == '[' || c == '{' || c == '<'; }
bool IsCloseBracket(char c) { return c == ')' || c == ']' || c == '}' || c == '>'; }

// Removes a trailing "(...)" parameter list; "operator()" keeps its own parentheses.
bool StripParameters(std::string& s) {
    if (s.empty() || s.back() != ')') return false;
    int depth = 0;
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == ')') ++depth;
        if (s[i] == '(' && --depth == 0) {
            if (i == 0 || EndsWith(std::string_view(s).substr(0, i), "operator")) return false;
            s.erase(i);
            return true;
        }
    }
    return false;
}

// Removes every top-level "<...>" from s, starting at `from`.
void StripTemplateArguments(std::string& s, size_t from = 0) {
    std::string out = s.substr(0, from);
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    s = std::move(out);
}

// Drops ABI tags, clone suffixes and trailing qualifiers, then the parameter list.
std::string Clean(std::string_view demangled) {
    std::string s(demangled);
    for (size_t at; (at = s.find("[abi:")) != std::string::npos;) {
        const size_t end = s.find(']', at);
        s.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    for (size_t at; EndsWith(s, "]") && (at = s.rfind(" [clone ")) != std::string::npos;) s.erase(at);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (std::string_view q : {" const", " volatile", " &&", " &"}) {
            if (EndsWith(s, q)) {
                s.erase(s.size() - q.size());
                stripped = true;
            }
        }
    }
    StripParameters(s);
    return s;
}

// Splits at top-level "::". A top-level space ends a return type (or "virtual thunk to"), so what
// came before it is dropped; a space after a parameter list starts a qualifier, which is skipped.
std::vector<std::string> SplitScopes(std::string_view s) {
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (depth == 0 && IsOperatorAt(s, i)) {
            const size_t length = OperatorLength(s, i);
            current.append(s.substr(i, length));
            i += length;
            continue;
        }
        if (IsOpenBracket(c)) ++depth;
        if (IsCloseBracket(c)) depth = std::max(0, depth - 1);
        if (depth == 0 && c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            parts.push_back(std::move(current));
            current.clear();
            i += 2;
            continue;
        }
        if (depth == 0 && c == ' ') {
            ++i;
            if (!current.empty() && current.back() == ')') {
                while (i < s.size() && s[i] != ':' && s[i] != ' ') ++i;
            } else {
                parts.clear();
                current.clear();
            }
            continue;
        }
        current += c;
        ++i;
    }
    parts.push_back(std::move(current));
    return parts;
}

struct Scope {
    std::string name;
    bool anonymous = false;  // a lambda or an unnamed type
};

// "{lambda(int)#2}" -> "<lambda#2>", "{unnamed type#1}" -> "<unnamed type#1>".
std::string AnonymousName(const std::string& part) {
    size_t end = part.find_first_of("(#}", 1);
    std::string kind = part.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    const size_t hash = part.rfind('#');
    std::string number;
    if (hash != std::string::npos) {
        for (size_t i = hash + 1; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) {
            number += part[i];
        }
    }
    return "<" + kind + (number.empty() ? "" : "#" + number) + ">";
}

std::string Join(const std::vector<Scope>& scopes, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        if (!out.empty()) out += '.';
        out += scopes[i].name;
    }
    return out;
}

}  // namespace

std::pair<std::string, std::string> StackTrace::SplitName(std::string_view demangled) {
    const std::string cleaned = Clean(demangled);
    std::vector<Scope> scopes;
    for (std::string& part : SplitScopes(cleaned)) {
        if (part.empty()) continue;
        if (part.front() == '{') {
            scopes.push_back({AnonymousName(part), true});
            continue;
        }
        if (part.front() != '(') {
            StripParameters(part);
            if (IsOperatorAt(part, 0)) {
                StripTemplateArguments(part, OperatorLength(part, 0));
                while (!part.empty() && part.back() == ' ') part.pop_back();
            } else {
                StripTemplateArguments(part);
            }
        }
        // A lambda's call operator says nothing the lambda's own name does not.
        if (part == "operator()" && !scopes.empty() && scopes.back().anonymous) continue;
        if (!part.empty()) scopes.push_back({std::move(part), false});
    }
    if (scopes.empty()) return {"", demangled.empty() ? "<unknown>" : std::string(demangled)};

    // A lambda is named inside its enclosing function: "Load.<lambda#1>" on the function's type.
    size_t methodBegin = scopes.size() - 1;
    auto anonymous = std::find_if(scopes.begin(), scopes.end(), [](const Scope& s) { return s.anonymous; });
    if (anonymous != scopes.end()) {
        methodBegin = static_cast<size_t>(anonymous - scopes.begin());
        if (methodBegin > 0) --methodBegin;
    }
    return {Join(scopes, 0, methodBegin), Join(scopes, methodBegin, scopes.size())};
}

[[gnu::noinline]] std::vector<StackFrame> StackTrace::Capture(int32_t skip) {
    skip = std::max(skip, 0);
    Provider provider;
    {
        std::lock_guard lock(ProviderMutex());
        provider = CurrentProvider();
    }
    if (provider) return provider(skip);

    // The first native frame is this function.
    const boost::stacktrace::stacktrace native(static_cast<size_t>(skip) + 1, kMaxFrames);
    std::vector<StackFrame> frames;
    frames.reserve(native.size());
    for (const boost::stacktrace::frame& frame : native) {
        auto [type, method] = SplitName(frame.name());
        frames.push_back(
            {std::move(type), std::move(method), frame.source_file(), static_cast<int32_t>(frame.source_line())});
    }
    return frames;
}

void StackTrace::SetProvider(Provider provider) {
    std::lock_guard lock(ProviderMutex());
    CurrentProvider() = std::move(provider);
}

void StackTrace::ResetProvider() { SetProvider(nullptr); }

}  // namespace engine
