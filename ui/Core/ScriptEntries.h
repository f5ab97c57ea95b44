#pragma once
// How the toolkit reads the entries of a script's tables: the conversions its script protocol
// names, each giving the neutral value for an absent entry or one that does not convert.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflect/ScriptValue.h"

namespace ScriptEntries {

// Text as it stands, a number or a boolean in its Lua text form; none for anything else.
std::optional<std::string> ToText(const engine::reflect::ScriptValue& value);
// A number, or text that reads whole as one, rounded to the nearest integer (halves to even) and
// clamped to the 32-bit range; 0 for anything else.
int32_t ToInt32(const engine::reflect::ScriptValue& value);
// A boolean as it is, a number true unless 0; false for anything else.
bool ToBool(const engine::reflect::ScriptValue& value);

}  // namespace ScriptEntries
