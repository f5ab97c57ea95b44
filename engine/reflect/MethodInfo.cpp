/*
 * Scores what a script passed against declared parameters, picks the overload with the best total
 * and builds the text that names parameters and arguments. ArgumentFit gives one score per
 * argument; both ChooseOverload functions add the scores up through Choose, reading only types
 * from the ArgReader and converting nothing. The conversion comes later in the codecs, which call
 * the Throw helpers here when an argument that passed the scoring turns out to be nil or of the
 * wrong class.
 */
#include "engine/reflect/MethodInfo.h"

#include <stdexcept>
#include <string>

#include "engine/reflect/ScriptCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

std::string_view ArgTypeName(ArgType type) {
    switch (type) {
        case ArgType::Nil:
            return "nil";
        case ArgType::Bool:
            return "boolean";
        case ArgType::Number:
            return "number";
        case ArgType::String:
            return "string";
        case ArgType::Table:
            return "table";
        case ArgType::Function:
            return "function";
        case ArgType::Object:
            return "object";
        case ArgType::Record:
            return "record";
        case ArgType::Other:
            return "other";
    }
    return "?";
}

namespace {

// With an unregistered parameter type there is nothing to compare, so the score is 1 and an
// overload whose registered type matches still wins with 2. When the parameter type is known, an
// argument without a registered type scores 0.
int HandleFit(const ParamInfo& param, const TypeInfo* argType) {
    if (!param.type) return 1;  // not registered: the codec checks the C++ type
    return argType && argType->IsSubclassOf(param.type) ? 2 : 0;
}

// Works for methods and constructors alike because it only uses `params`. For the arguments
// (number, string), an overload (Int32, String) totals 2 + 2 = 4 and beats (String, String) with 1
// + 2 = 3.
template <class Signature>
const Signature* Choose(std::span<const Signature* const> overloads, const ArgReader& args) {
    const int count = args.Count();
    const Signature* best = nullptr;
    // Starts below zero so that an overload without parameters, whose total is 0, can still be
    // chosen.
    int bestFit = -1;
    for (const Signature* candidate : overloads) {
        if (static_cast<int>(candidate->params.size()) != count) continue;
        int total = 0;
        for (int i = 0; i < count && total >= 0; ++i) {
            const int fit = ArgumentFit(candidate->params[static_cast<size_t>(i)], args.TypeAt(i), args.TypeInfoAt(i));
            // A misfit sets the total to -1, which ends the loop and can never exceed bestFit, so
            // one bad argument rules the overload out however well the others fit.
            total = fit == 0 ? -1 : total + fit;
        }
        // The comparison is strict, so a later overload with an equal total does not replace an
        // earlier one.
        if (total > bestFit) {
            best = candidate;
            bestFit = total;
        }
    }
    return best;
}

// A shape other than Value names itself. A Value shows its type's full name, or the name of its
// kind while `type` is null.
std::string ParamName(const ParamInfo& param) {
    switch (param.shape) {
        case ParamShape::Bytes:
            return "Bytes";
        case ParamShape::List:
            return "List";
        case ParamShape::Map:
            return "Map";
        case ParamShape::Json:
            return "Json";
        case ParamShape::Function:
            return "Function";
        case ParamShape::Any:
            return "Any";
        case ParamShape::Table:
            return "Table";
        case ParamShape::Script:
            return "Script";
        case ParamShape::Value:
            break;
    }
    if (param.type) return param.type->fullName;
    return std::string(KindName(param.kind));
}

}  // namespace

// The shape decides first; `kind` counts only for the Value shape, because for lists and maps it
// describes the elements. Elements are not scored, so two overloads that differ only in their
// list's element type tie. `argType` matters only for object and record handles.
int ArgumentFit(const ParamInfo& param, ArgType arg, const TypeInfo* argType) {
    switch (param.shape) {
        case ParamShape::Any:
        // Takes anything, but only at 1, so that an overload with an exact parameter type is
        // preferred.
        case ParamShape::Script:
            return 1;
        case ParamShape::Table:
            return arg == ArgType::Table ? 2 : arg == ArgType::Nil ? 1 : 0;
        case ParamShape::Bytes:
            return arg == ArgType::String ? 2 : arg == ArgType::Nil ? 1 : 0;
        case ParamShape::List:
        case ParamShape::Map:
            return arg == ArgType::Table ? 2 : arg == ArgType::Nil ? 1 : 0;
        case ParamShape::Json:
            if (arg == ArgType::Table) return 2;
            // The bool becomes the score: 1 for these plain values, 0 for functions, objects and
            // the rest.
            return arg == ArgType::Nil || arg == ArgType::Bool || arg == ArgType::Number || arg == ArgType::String;
        case ParamShape::Function:
            return arg == ArgType::Function ? 2 : arg == ArgType::Nil ? 1 : 0;
        case ParamShape::Value:
            break;
    }
    switch (param.kind) {
        case Kind::None:
            return 1;
        case Kind::Bool:
            // Nil does not fit a bool, a number or an enum, unlike text, handles and callbacks,
            // where it scores 1.
            return arg == ArgType::Bool ? 2 : 0;
        case Kind::Int32:
        case Kind::Float:
        case Kind::Double:
            return arg == ArgType::Number ? 2 : 0;
        case Kind::Int64:
            if (arg == ArgType::Number) return 2;
            // Text can hold a 64-bit integer in decimal. Where the parameter is declared to cross
            // as text it is as good as a number; elsewhere it ranks below one.
            if (arg == ArgType::String) return param.asText ? 2 : 1;
            return 0;
        case Kind::Enum:
            // A string may name an enumerator, but it scores 1 so that an overload taking a String
            // wins with 2.
            return arg == ArgType::Number ? 2 : arg == ArgType::String ? 1 : 0;
        case Kind::String:
            if (arg == ArgType::String) return 2;
            return arg == ArgType::Nil || arg == ArgType::Number ? 1 : 0;
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion:
        case Kind::Color:
        case Kind::Rect:
        case Kind::List:
            return arg == ArgType::Table ? 2 : 0;
        case Kind::Object:
            // Nil scores 1 for a reference parameter too, since its ParamInfo equals a pointer's;
            // the reference codec then throws from ThrowNullArgument.
            if (arg == ArgType::Nil) return 1;
            return arg == ArgType::Object ? HandleFit(param, argType) : 0;
        case Kind::Record:
        case Kind::Shared:
            // A table is accepted because ToRecord can build an instance from its fields; a handle
            // of the right type scores higher.
            if (arg == ArgType::Nil || arg == ArgType::Table) return 1;
            return arg == ArgType::Record ? HandleFit(param, argType) : 0;
        case Kind::Function:
            return arg == ArgType::Function ? 2 : arg == ArgType::Nil ? 1 : 0;
    }
    return 0;
}

const MethodInfo* ChooseOverload(std::span<const MethodInfo* const> overloads, const ArgReader& args) {
    return Choose(overloads, args);
}

const ConstructorInfo* ChooseOverload(std::span<const ConstructorInfo* const> overloads, const ArgReader& args) {
    return Choose(overloads, args);
}

// ParamName gives only "List" or "Map", so the element is added here: a list of strings becomes
// "List<String>". When the elements are not plain and have no type, the bare shape name stays.
std::string DescribeParam(const ParamInfo& param) {
    std::string name = ParamName(param);
    if (param.shape == ParamShape::List || param.shape == ParamShape::Map) {
        if (param.type) {
            name += "<" + param.type->fullName + ">";
        } else if (param.kind != Kind::None) {
            name += "<" + std::string(KindName(param.kind)) + ">";
        }
    }
    return name;
}

// Uses ParamName directly, so a list shows as "List" without its element type. An empty vector
// gives "()".
std::string DescribeParams(const std::vector<ParamInfo>& params) {
    std::string out = "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i > 0) out += ", ";
        out += ParamName(params[i]);
    }
    return out + ")";
}

// A handle shows its registered type's full name and everything else its script type, so 5 and "a"
// give "number, string".
std::string DescribeArgs(const ArgReader& args) {
    std::string out;
    for (int i = 0; i < args.Count(); ++i) {
        if (i > 0) out += ", ";
        const TypeInfo* type = args.TypeInfoAt(i);
        out += type ? type->fullName : std::string(ArgTypeName(args.TypeAt(i)));
    }
    return out;
}

namespace detail {

// Indices count from 0 while the message counts from 1: index 0 is reported as "argument #1".
void ThrowNullArgument(int index, const char* what) {
    throw std::invalid_argument("argument #" + std::to_string(index + 1) + " must be " + what + ", not nil");
}

void ThrowWrongObject(int index, const ParamInfo& param) {
    throw std::invalid_argument("argument #" + std::to_string(index + 1) + " is not " +
                                (param.type ? "a " + param.type->fullName : std::string("the expected object type")));
}

}  // namespace detail

}  // namespace engine::reflect
