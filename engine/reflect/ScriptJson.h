#pragma once
// JSON nodes cross to scripts as tables. Apart from ScriptCodec.h so that only the files binding a
// JSON member or method parse the JSON header.

#include <nlohmann/json.hpp>

#include "engine/reflect/ScriptCodec.h"

namespace engine::reflect {

template <>
struct ScriptCodec<nlohmann::ordered_json> {
    using Stored = nlohmann::ordered_json;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Json); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToJson(i); }
    static Stored&& Pass(Stored& s) { return std::move(s); }
    static void Write(ResultWriter& out, const nlohmann::ordered_json& x, const ParamInfo&) { out.WriteJson(x); }
};

}  // namespace engine::reflect
