#include "publisher_sdk/TQSDK_Core/TQUrlImpl.h"

#include "engine/reflect/Registry.h"
#include "engine/web/WebRequest.h"
#include "publisher_sdk/TQSDK_Core/JsonKeyAttribute.h"
#include "publisher_sdk/TQSDK_Core/TQEntity.h"

namespace TQSDK {

namespace {

using engine::reflect::MarkInfo;
using engine::reflect::MemberInfo;
using engine::reflect::Registry;
using engine::reflect::TypeInfo;

// The key of the first mark of `markType` on the member; empty when there is none.
std::string_view MarkKey(const MemberInfo& m, const TypeInfo* markType, const TypeInfo* baseKey) {
    if (!markType || !baseKey) return {};
    for (const MarkInfo* mark : m.MarksOf(markType)) {
        if (const auto* key = static_cast<const BaseKeyAttribute*>(mark->As(baseKey))) return key->Key;
    }
    return {};
}

}  // namespace

void TQUrlImpl::AppendQueryPair(std::string& out, std::string_view key, std::string_view value) {
    if (!out.empty()) out += '&';
    out += UrlEncode(key);
    out += '=';
    out += UrlEncode(value);
}

std::string TQUrlImpl::ToUrlQuery(const TQEntity* entity) {
    std::string out;
    if (!entity) return out;
    if (const TypeInfo* type = entity->EntityType()) {
        const Registry& registry = Registry::Global();
        const TypeInfo* baseKey = registry.Of<BaseKeyAttribute>();
        const TypeInfo* ignore = registry.Of<JsonKeyIgnoreAttribute>();
        const TypeInfo* keyTypes[] = {entity->getCustomAttributeJsonKeyOut(), entity->getCustomAttributeJsonKey(),
                                      registry.Of<JsonKeyOutAttribute>(), registry.Of<JsonKeyAttribute>()};
        const void* instance = entity->Instance();
        type->ForEachMember([&](const MemberInfo& m) {
            if (m.isStatic || m.name == "Item") return;
            if (ignore && !m.MarksOf(ignore).empty()) return;
            const std::optional<std::string> value = TQEntity::TextOf(type->Get(instance, m));
            std::string_view key = m.name;
            for (const TypeInfo* markType : keyTypes) {
                const std::string_view marked = MarkKey(m, markType, baseKey);
                if (!marked.empty()) {
                    key = marked;
                    break;
                }
            }
            if (value && !key.empty()) AppendQueryPair(out, key, *value);
        });
    }
    for (const auto& [key, value] : entity->getDictionary()) {
        if (!key.empty()) AppendQueryPair(out, key, value);
    }
    for (const auto& [key, value] : entity->getDictionaryObj()) {
        const std::optional<std::string> text = TQEntity::TextOf(value);
        if (!key.empty() && text) AppendQueryPair(out, key, *text);
    }
    return out;
}

std::string TQUrlImpl::UrlEncode(std::optional<std::string_view> str) {
    return str ? engine::WebRequest::EscapeURL(*str) : std::string();
}

}  // namespace TQSDK
