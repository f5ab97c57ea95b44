#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TQSDK {

// An entity's member map: insertion order, names matched ignoring ASCII case, the first spelling
// kept (setting "A" after "a" updates "a" in place). Small maps are searched in place; a large
// one (a wide answer) keeps an index by folded name so that a parse stays linear.
template <class V>
class TQKeyMap {
public:
    struct Entry {
        std::string key;
        V value;
    };

    const V* Find(std::string_view key) const {
        const size_t at = IndexOf(key);
        return at == kNone ? nullptr : &_entries[at].value;
    }
    V* Find(std::string_view key) {
        const size_t at = IndexOf(key);
        return at == kNone ? nullptr : &_entries[at].value;
    }
    bool Contains(std::string_view key) const { return IndexOf(key) != kNone; }

    void Set(std::string_view key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            return;
        }
        _entries.push_back(Entry{std::string(key), std::move(value)});
        if (!_index.empty()) {
            _index.emplace(Fold(key), _entries.size() - 1);
        } else if (_entries.size() > kIndexFrom) {
            Reindex();
        }
    }

    bool Remove(std::string_view key) {
        const size_t at = IndexOf(key);
        if (at == kNone) return false;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        if (!_index.empty()) Reindex();
        return true;
    }
    static bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
        return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
    }
    static bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
        return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
    }

    void Clear() {
        _entries.clear();
        _index.clear();
    }

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (Lower(a[i]) != Lower(b[i])) return false;
        }
        return true;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr size_t kIndexFrom = 16;

    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static std::string Fold(std::string_view key) {
        std::string out(key);
        for (char& c : out) c = Lower(c);
        return out;
    }

    size_t IndexOf(std::string_view key) const {
        if (!_index.empty()) {
            const auto it = _index.find(Fold(key));
            return it == _index.end() ? kNone : it->second;
        }
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (EqualsIgnoreCase(_entries[i].key, key)) return i;
        }
        return kNone;
    }

    void Reindex() {
        _index.clear();
        if (_entries.size() <= kIndexFrom) return;
        for (size_t i = 0; i < _entries.size(); ++i) _index.emplace(Fold(_entries[i].key), i);
    }

    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;  // folded name -> position; empty while small
};

}  // namespace TQSDK
