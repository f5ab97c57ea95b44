#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Util {

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

// Array, list and map helpers for native code. A pointer parameter stands for a reference that may
// be null; elements compare with their own operator==.
class ArrayUtil {
public:
    static constexpr std::array<std::string_view, 3> TRUE_VALUE = {"True", "true", "1"};

    // The first index of an equal element, -1 when there is none.
    template <class T>
    static int32_t IndexOf(const std::vector<T>& arr, const T& element) {
        const auto it = std::find(arr.begin(), arr.end(), element);
        return it == arr.end() ? -1 : static_cast<int32_t>(it - arr.begin());
    }

    // True when input is exactly one of TRUE_VALUE; b is not used.
    static bool MyParse(bool b, std::string_view input);

    // Adds val to the key's count, or stores val for a new key. Counts wrap at 32 bits.
    template <class Map>
    requires std::same_as<typename Map::mapped_type, int32_t>
    static void Add2Dict(Map& dict, const typename Map::key_type& key, int32_t val) {
        const auto [it, added] = dict.try_emplace(key, val);
        if (!added) it->second = static_cast<int32_t>(static_cast<uint32_t>(it->second) + static_cast<uint32_t>(val));
    }

    // Add2Dict for every pair of src, in src's order.
    template <class Map, class Source>
    requires std::same_as<typename Map::mapped_type, int32_t>
    static void AddRange(Map& dic, const Source& src) {
        for (const auto& [key, value] : src) Add2Dict(dic, key, value);
    }

    // array[index]; defaulltVal when there is no array or index is past its end. A negative index
    // throws IndexOutOfRangeException.
    template <class T>
    static T DefaultIndex(const std::vector<T>* array, int32_t index, T defaulltVal) {
        if (!array || index >= static_cast<int32_t>(array->size())) return defaulltVal;
        if (index < 0) throw Qy::IndexOutOfRangeException();
        return (*array)[static_cast<size_t>(index)];
    }

    // Map of lists: appends item to the key's list unless it holds an equal one; a new key gets a
    // list of item alone.
    template <class Map>
    requires detail::IsVector<typename Map::mapped_type>::value static void Add2Dict(
        Map& dict, const typename Map::key_type& key, const typename Map::mapped_type::value_type& item) {
        if (auto it = dict.find(key); it != dict.end()) {
            AddElementDistinct(it->second, item);
        } else {
            dict.emplace(key, typename Map::mapped_type{item});
        }
    }

    // The key's value, or a default-made value when the key is absent.
    template <class Map>
    static typename Map::mapped_type GetValue(const Map& dic, const typename Map::key_type& key) {
        const auto it = dic.find(key);
        return it == dic.end() ? typename Map::mapped_type{} : it->second;
    }

    // False when the list already holds an equal element; else appends it.
    template <class T>
    static bool AddElementDistinct(std::vector<T>& list, const T& element) {
        if (std::find(list.begin(), list.end(), element) != list.end()) return false;
        list.push_back(element);
        return true;
    }

    // The elements of list1 that list2 contains, in list1's order and with repeats; none (not an
    // empty list) when there are none.
    template <class T>
    static std::optional<std::vector<T>> FindSameElement(const std::vector<T>& list1, const std::vector<T>& list2) {
        std::vector<T> same;
        for (const T& element : list1) {
            if (std::find(list2.begin(), list2.end(), element) != list2.end()) same.push_back(element);
        }
        if (same.empty()) return std::nullopt;
        return same;
    }

    // Equal elements at every index of two non-empty lists of one count; false when either is null
    // or empty.
    template <class T>
    static bool IsSame(const std::vector<T>* list1, const std::vector<T>* list2) {
        if (!list1 || !list2 || list1->empty() || list2->empty() || list1->size() != list2->size()) return false;
        return std::equal(list1->begin(), list1->end(), list2->begin());
    }

    // True for no collection or an empty one (any container or stack with empty()).
    template <class Collection>
    static bool IsNullOrEmpty(const Collection* collection) {
        return !collection || collection->empty();
    }
};

}  // namespace Assets::Plugins::Scripts::Util
