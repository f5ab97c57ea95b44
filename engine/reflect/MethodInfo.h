#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/reflect/Kind.h"
#include "engine/reflect/ScriptCall.h"

namespace engine::reflect {

struct TypeInfo;

// How a parameter or result crosses to scripts, beyond its Kind.
enum class ParamShape : uint8_t {
    Value,     // bool, numbers, text, math types, enums, engine objects and records, by `kind`
    Bytes,     // std::vector<uint8_t>: one binary string
    List,      // std::vector<T>: a 1-based table
    Map,       // std::map and std::unordered_map: a table by key
    Json,      // nlohmann::ordered_json: tables
    Function,  // a callback: a script function
    Any,       // reflect::Value: whatever the script passes
    Table,     // ScriptTable: a script table, held as it is
    Script,    // ScriptValue: any script value, held as it is
};

// One parameter or result of a method. `type` is the enum, object or record type (a list's or map's
// elements'); an object or record type registered later is filled in when it arrives.
struct ParamInfo {
    Kind kind = Kind::None;  // Value shape: the value's kind; List and Map: the elements' (None when not plain)
    ParamShape shape = ParamShape::Any;
    bool asText = false;  // 64-bit integers cross as decimal text
    const TypeInfo* type = nullptr;
    std::type_index cppType = typeid(void);  // of `type`; void when there is none
};

// A method of a registered type, instance or static; overloads share a name. `invoke` reads its
// arguments from `args`, calls, and writes the result to `out` (nothing for void). `instance`
// points to the declaring type (`owner`) and is null for a static; go through TypeInfo::Call to
// adjust a derived instance. The caller has checked the argument count; conversions throw
// std::invalid_argument and the method's own exceptions pass through.
struct MethodInfo {
    std::string name;
    bool isStatic = false;
    bool scriptVisible = true;
    std::vector<ParamInfo> params;
    bool hasResult = false;
    ParamInfo result;
    std::function<void(const MethodInfo& self, void* instance, ArgReader& args, ResultWriter& out)> invoke;
    // Set when every parameter is a bool or a number, and so is the result if there is one: the
    // same call with the arguments as doubles (bools as 0 or 1) and the result as one (0 for
    // none). Converts as the readers do and throws only what the method throws; a scripting
    // runtime takes this way when the arguments it holds are plainly numbers.
    double (*invokeNumbers)(const MethodInfo& self, void* instance, const double* args) = nullptr;
    std::shared_ptr<const void> target;  // the callable both ways call
    const TypeInfo* owner = nullptr;
};

// A constructor scripts may call; `create` returns an instance of `owner`.
struct ConstructorInfo {
    std::vector<ParamInfo> params;
    bool scriptVisible = true;
    std::function<std::shared_ptr<void>(const ConstructorInfo& self, ArgReader& args)> create;
    const TypeInfo* owner = nullptr;
};

// How well an argument fits a parameter: 0 not at all, 1 by conversion, 2 exactly.
int ArgumentFit(const ParamInfo& param, ArgType arg, const TypeInfo* argType);

// The overload the arguments fit best: the count must match, every argument must fit, and the best
// total fit wins; on a tie the one registered first. Null when none fits.
const MethodInfo* ChooseOverload(std::span<const MethodInfo* const> overloads, const ArgReader& args);
const ConstructorInfo* ChooseOverload(std::span<const ConstructorInfo* const> overloads, const ArgReader& args);

// "Int32", "Qy.Bag", "List<String>", "Function"... for one parameter or result.
std::string DescribeParam(const ParamInfo& param);
// "(Int32, String)" for error text about overloads.
std::string DescribeParams(const std::vector<ParamInfo>& params);
// "Int32, String" for the arguments a script passed.
std::string DescribeArgs(const ArgReader& args);

}  // namespace engine::reflect
