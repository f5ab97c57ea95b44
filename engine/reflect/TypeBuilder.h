/*
 * Turns chained calls on a C++ type into runtime data: a Field, Property or Method call wraps
 * typed access in closures over void* and appends a description to the type's TypeInfo.
 * Registry::Class and Registry::Enum, at the end, add the type and return the builder that fills
 * it. In a member, get and set go through Codec and Value, while read and write go through
 * ScriptCodec. Options such as ReadOnly or Mark change the item registered last, so they must
 * follow it. Types registered later are filled in by callbacks that hold the TypeInfo and an
 * index.
 */
#pragma once
// The chained calls that describe a type:
//   registry.Class<T, Base>("Qy.T").Field(...).Property(...).Method(...).Constructor<int>();
// Registry.h includes this file; include Registry.h.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptCodec.h"
#include "engine/reflect/Signature.h"

namespace engine::reflect {

// Holds only pointers and the position of the last item, so copies write to the same TypeInfo but
// each keeps its own last item. Callbacks left with the registry keep the TypeInfo's address after
// the builder is gone, so the TypeInfo must not move.
template <class T>
class TypeBuilder {
public:
    // A data member of T or of one of its C++ bases. A const member is read-only.
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*field) {
        static_assert(!std::is_function_v<M>, "Field takes a data member; methods go through Property");
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered class");
        if (!_info) return *this;
        using V = std::remove_cv_t<M>;
        MemberInfo m = Describe<V>(std::move(name));
        // `self` must be the address of the T itself: the cast back from void* adjusts nothing,
        // and only `->*field` moves on to a base C. The address of a base subobject would read the
        // wrong memory when that base is not at offset 0.
        m.get = [field, type = m.valueType](const void* self) {
            return Codec<V>::Write(static_cast<const T*>(self)->*field, type);
        };
        // Takes the script description from `self` on each call rather than capturing it, so an
        // AsText() that follows the Field call, or a type resolved later, still takes effect.
        m.read = [field](const MemberInfo& self, const void* instance, ResultWriter& out) {
            ScriptCodec<V>::Write(out, static_cast<const T*>(instance)->*field, self.script);
        };
        if constexpr (!std::is_const_v<M>) {
            m.set = [field, type = m.valueType](void* self, const Value& value) {
                static_cast<T*>(self)->*field = Codec<V>::Read(value, type);
            };
            m.write = [field](const MemberInfo& self, void* instance, ArgReader& in, int index) {
                // The value is read before the object is touched, so if Read throws the member
                // keeps its old value. `stored` is a named local, so it lives until the assignment
                // is done.
                auto stored = ScriptCodec<V>::Read(in, index, self.script);
                static_cast<T*>(instance)->*field = ScriptCodec<V>::Pass(stored);
            };
        }
        return Add<V>(std::move(m));
    }

    // A getter alone makes a read-only property. Getters and setters are member functions of T (or
    // its bases) or callables taking `const T&` / `T&` and `(T&, value)`.
    template <class G>
    TypeBuilder& Property(std::string name, G getter) {
        if (!_info) return *this;
        using V = GetterResult<G>;
        // V is the getter's result without const and reference: a getter returning const
        // std::string& makes a std::string property. No `set` is given, so Add makes it read-only.
        MemberInfo m = DescribeProperty<V>(std::move(name), std::move(getter));
        return Add<V>(std::move(m));
    }
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        if (!_info) return *this;
        using V = GetterResult<G>;
        // Tested on a const S& because the closures below hold the setter as a const capture; a
        // mutable lambda does not fit.
        static_assert(std::is_invocable_v<const S&, T&, V>, "the setter must take the getter's value type");
        MemberInfo m = DescribeProperty<V>(std::move(name), std::move(getter));
        // This closure copies the setter and the next one moves it. In the other order `set` would
        // keep a moved-from setter.
        m.set = [setter, type = m.valueType](void* self, const Value& value) {
            std::invoke(setter, *static_cast<T*>(self), Codec<V>::Read(value, type));
        };
        m.write = [setter = std::move(setter)](const MemberInfo& self, void* instance, ArgReader& in, int index) {
            auto stored = ScriptCodec<V>::Read(in, index, self.script);
            std::invoke(setter, *static_cast<T*>(instance), ScriptCodec<V>::Pass(stored));
        };
        return Add<V>(std::move(m));
    }

    // A static data member (given by address); a const one is read-only. Scripts only.
    template <class M>
    TypeBuilder& StaticField(std::string name, M* field) {
        static_assert(!std::is_function_v<M>, "StaticField takes a variable; functions go through StaticMethod");
        if (!_info) return *this;
        using V = std::remove_cv_t<M>;
        MemberInfo m = Describe<V>(std::move(name));
        // A static belongs to no instance, so it is not serialized, and Serialized() after it
        // throws. The closures keep the variable's address and ignore the instance pointer they
        // are handed.
        m.isStatic = true;
        m.serialized = false;
        m.get = [field, type = m.valueType](const void*) { return Codec<V>::Write(*field, type); };
        m.read = [field](const MemberInfo& self, const void*, ResultWriter& out) {
            ScriptCodec<V>::Write(out, *field, self.script);
        };
        if constexpr (!std::is_const_v<M>) {
            m.set = [field, type = m.valueType](void*, const Value& value) { *field = Codec<V>::Read(value, type); };
            m.write = [field](const MemberInfo& self, void*, ArgReader& in, int index) {
                auto stored = ScriptCodec<V>::Read(in, index, self.script);
                *field = ScriptCodec<V>::Pass(stored);
            };
        }
        return AddStatic<V>(std::move(m));
    }

    // A static property: a getter taking nothing, and a setter taking the value. Scripts only.
    template <class G>
    TypeBuilder& StaticProperty(std::string name, G getter) {
        if (!_info) return *this;
        using V = std::remove_cvref_t<std::invoke_result_t<const G&>>;
        return AddStatic<V>(DescribeStaticProperty<V>(std::move(name), std::move(getter)));
    }
    template <class G, class S>
    TypeBuilder& StaticProperty(std::string name, G getter, S setter) {
        if (!_info) return *this;
        using V = std::remove_cvref_t<std::invoke_result_t<const G&>>;
        static_assert(std::is_invocable_v<const S&, V>, "the setter must take the getter's value type");
        MemberInfo m = DescribeStaticProperty<V>(std::move(name), std::move(getter));
        m.set = [setter, type = m.valueType](void*, const Value& value) {
            std::invoke(setter, Codec<V>::Read(value, type));
        };
        m.write = [setter = std::move(setter)](const MemberInfo& self, void*, ArgReader& in, int index) {
            auto stored = ScriptCodec<V>::Read(in, index, self.script);
            std::invoke(setter, ScriptCodec<V>::Pass(stored));
        };
        return AddStatic<V>(std::move(m));
    }

    // A method. A member function pointer makes an instance method and a plain function pointer a
    // static one; a callable is an instance method when its first parameter is T& or const T&
    // (or T*), and static otherwise. Overloads register under one name (see Overload<...>).
    template <class F>
    TypeBuilder& Method(std::string name, F method) {
        if (!_info) return *this;
        using S = Signature<F>;
        if constexpr (S::kKind == CallableKind::MemberPointer) {
            static_assert(std::is_base_of_v<typename S::Class, T>, "the method must belong to the registered class");
            return AddMethod(std::move(name), false, typename S::Args{},
                             [method](void* instance, auto&&... args) -> decltype(auto) {
                                 // decltype(auto) hands a returned reference on as a reference, so
                                 // AddMethod describes the method's declared result and nothing is
                                 // copied here. A virtual method still dispatches on the real
                                 // object.
                                 return (static_cast<T*>(instance)->*method)(std::forward<decltype(args)>(args)...);
                             });
        } else if constexpr (S::kKind == CallableKind::FunctionPointer) {
            // A function pointer stays static even when its first parameter is T&; that parameter
            // is then an ordinary argument.
            return StaticMethod(std::move(name), method);
        } else {
            using First = std::remove_cvref_t<typename SplitFirst<typename S::Args>::First>;
            // For a lambda (const T& t, int n), First is T and Rest is TypeList<int>, so callers
            // pass one argument and the instance fills `t`. The types must match exactly: a first
            // parameter of a base class of T makes the callable static, as does an empty parameter
            // list, whose First is void.
            if constexpr (std::is_same_v<First, T>) {
                return AddMethod(std::move(name), false, typename SplitFirst<typename S::Args>::Rest{},
                                 [method](void* instance, auto&&... args) -> decltype(auto) {
                                     return std::invoke(method, *static_cast<T*>(instance),
                                                        std::forward<decltype(args)>(args)...);
                                 });
            } else if constexpr (std::is_same_v<First, T*> || std::is_same_v<First, const T*>) {
                return AddMethod(std::move(name), false, typename SplitFirst<typename S::Args>::Rest{},
                                 [method](void* instance, auto&&... args) -> decltype(auto) {
                                     return std::invoke(method, static_cast<T*>(instance),
                                                        std::forward<decltype(args)>(args)...);
                                 });
            } else {
                return StaticMethod(std::move(name), std::move(method));
            }
        }
    }

    // A static method: a function pointer or any callable.
    template <class F>
    TypeBuilder& StaticMethod(std::string name, F method) {
        // Called directly, this makes even a callable whose first parameter is T& static, where
        // Method would bind that parameter to the instance.
        static_assert(Signature<F>::kKind != CallableKind::MemberPointer, "a member function is an instance method");
        if (!_info) return *this;
        return AddMethod(std::move(name), true, typename Signature<F>::Args{},
                         [method](void*, auto&&... args) -> decltype(auto) {
                             return std::invoke(method, std::forward<decltype(args)>(args)...);
                         });
    }

    // A constructor scripts may call with these argument types. Not for engine objects, which the
    // engine makes.
    template <class... A>
    TypeBuilder& Constructor() {
        static_assert(!std::is_base_of_v<Object, T>, "engine objects are made by the engine, not by constructors");
        static_assert(std::is_constructible_v<T, A...>, "T has no such constructor");
        if (!_info) return *this;
        ConstructorInfo c;
        c.owner = _info;
        c.params = {DescribeParam<A>()...};
        for (const ConstructorInfo& own : _info->constructors) {
            if (SameParams(own.params, c.params)) {
                throw std::logic_error(_info->fullName + " registers a constructor " + DescribeParams(c.params) +
                                       " twice");
            }
        }
        c.create = [](const ConstructorInfo& self, ArgReader& in) {
            std::shared_ptr<void> made;
            static const ParamInfo kNoResult;
            // The new object leaves through `made`, so the result description is empty and the
            // writer discards. A make_shared<T> result stored in a shared_ptr<void> keeps T's own
            // deleter, so the instance is destroyed as a T through the untyped pointer.
            InvokeScriptCall(TypeList<A...>{}, self.params, kNoResult, in, NullWriter(), [&made](auto&&... args) {
                made = std::make_shared<T>(std::forward<decltype(args)>(args)...);
            });
            return made;
        };
        _info->constructors.push_back(std::move(c));
        const size_t index = _info->constructors.size() - 1;
        ResolveParamsLater(_info->constructors[index].params, [info = _info, index]() -> std::vector<ParamInfo>& {
            return info->constructors[index].params;
        });
        SetLast(LastItem::Constructor, index);
        return *this;
    }

    // A handler taking the message's text, or nothing.
    template <class H>
    TypeBuilder& Message(std::string name, H handler) {
        // A handler that can be called both ways gets the text, because withText alone decides the
        // form.
        constexpr bool withText = std::is_invocable_v<const H&, T&, const std::string&>;
        static_assert(withText || std::is_invocable_v<const H&, T&>, "a message handler takes one text or nothing");
        if (!_info) return *this;
        // Names are unique within this TypeInfo's own list; messages of a base type are not looked
        // at, so a derived type may reuse a name.
        for (const MessageInfo& own : _info->messages) {
            if (own.name == name) throw std::logic_error(_info->fullName + " registers message " + name + " twice");
        }
        MessageInfo message;
        message.name = std::move(name);
        message.owner = _info;
        message.invoke = [handler = std::move(handler)](void* self, const std::string& text) {
            if constexpr (withText) {
                std::invoke(handler, *static_cast<T*>(self), text);
            } else {
                std::invoke(handler, *static_cast<T*>(self));
            }
        };
        _info->messages.push_back(std::move(message));
        return *this;
    }

    // Options for the member registered last (ReadOnly also for a static member).
    TypeBuilder& ReadOnly() {
        if (MemberInfo* m = LastMember("ReadOnly", true)) {
            // Both ways in must go: `set` serves Value callers and `write` serves scripts.
            // Clearing `serialized` too means that Serialized().ReadOnly() ends unserialized,
            // while ReadOnly().Serialized() throws.
            m->set = nullptr;
            m->write = nullptr;
            m->readOnly = true;
            m->serialized = false;
        }
        return *this;
    }
    // Attaches a mark, an M made from `args`, to the field or property registered last. M is a
    // registered class.
    template <class M, class... A>
    TypeBuilder& Mark(A&&... args) {
        MemberInfo* m = LastMember("Mark", false);
        if (!m) return *this;
        // Looked up now and not deferred, so M has to be registered before the class that carries
        // the mark; otherwise this throws.
        const TypeInfo* markType = _registry->Find(std::type_index(typeid(M)));
        if (!markType) throw std::logic_error(_info->fullName + "." + m->name + ": register its mark type first");
        m->marks.push_back(MarkInfo{markType, std::make_shared<const M>(std::forward<A>(args)...)});
        return *this;
    }
    // Not seen by scripts; cloning and templates still use it. Also for the static, method or
    // constructor registered last.
    TypeBuilder& Hidden() {
        if (!_info) return *this;
        switch (_lastItem) {
            case LastItem::Method:
                _info->methods[_last].scriptVisible = false;
                break;
            case LastItem::Constructor:
                _info->constructors[_last].scriptVisible = false;
                break;
            default:
                LastMember("Hidden", true)->scriptVisible = false;
                break;
        }
        return *this;
    }
    // 64-bit integers of the member, static or method registered last cross to scripts as decimal
    // text, so that no digit is lost.
    TypeBuilder& AsText() {
        if (!_info) return *this;
        if (_lastItem == LastItem::Method) {
            MethodInfo& m = _info->methods[_last];
            // Flags each parameter and the result whatever their kind. Only the overload
            // registered last is touched, so each overload needs its own AsText().
            for (ParamInfo& p : m.params) p.asText = true;
            m.result.asText = true;
        } else if (_lastItem == LastItem::Constructor) {
            for (ParamInfo& p : _info->constructors[_last].params) p.asText = true;
        } else {
            LastMember("AsText", true)->script.asText = true;
        }
        return *this;
    }
    // Properties start unserialized and opt in here; a read-only member throws, since a saved
    // value could not be set again. After a static, a method or a constructor the call throws even
    // with `false`.
    TypeBuilder& Serialized(bool serialized = true) {
        if (MemberInfo* m = LastMember("Serialized", false)) {
            if (serialized && m->readOnly) {
                throw std::logic_error(_info->fullName + "." + m->name + " is read-only and cannot be serialized");
            }
            m->serialized = serialized;
        }
        return *this;
    }

    // Scripts' number keys on a handle call the instance method `methodName` with the key; the
    // method is registered as any other.
    TypeBuilder& Indexer(std::string methodName) {
        // Only the name is stored, so this may come before or after the Method call it refers to.
        if (_info) _info->indexer = std::move(methodName);
        return *this;
    }
    TypeBuilder& ScriptVisible(bool visible) {
        if (_info) _info->scriptVisible = visible;
        return *this;
    }
    // For a type that is abstract on the scripts' side though C++ could make one.
    TypeBuilder& Abstract() {
        if (_info) {
            // Registry::Class sets at most one of these two, depending on whether T is a
            // component. Entries added by Constructor() stay.
            _info->addComponent = nullptr;
            _info->create = nullptr;
        }
        return *this;
    }

    // The description, also when this registration was a repeat.
    const TypeInfo* Info() const { return _type; }

private:
    friend class Registry;

    // `info` is null for a repeated registration: every call is then ignored.
    TypeBuilder(Registry& registry, TypeInfo* info, const TypeInfo* type)
        : _registry(&registry), _info(info), _type(type) {}

    // Prefers the const call and falls back to a non-const one. decltype(auto) passes a returned
    // reference on, so the result of a getter returning const std::string& reaches the codec
    // without a copy made here.
    template <class G>
    static decltype(auto) CallGetter(const G& getter, const T& self) {
        if constexpr (std::is_invocable_v<const G&, const T&>) {
            return std::invoke(getter, self);
        } else {
            // Getters not marked const still only read.
            static_assert(std::is_invocable_v<const G&, T&>, "the getter must take the object and return a value");
            return std::invoke(getter, const_cast<T&>(self));
        }
    }
    template <class G>
    using GetterResult = std::remove_cvref_t<decltype(CallGetter(std::declval<const G&>(), std::declval<const T&>()))>;

    // Shared by both Property forms. It leaves `set` and `write` empty; the form with a setter
    // fills them before Add derives readOnly from `set`. `get` copies the getter and `read` moves
    // it, so they must be made in that order.
    template <class V, class G>
    MemberInfo DescribeProperty(std::string name, G getter) const {
        MemberInfo m = Describe<V>(std::move(name));
        m.isProperty = true;
        m.serialized = false;
        m.get = [getter, type = m.valueType](const void* self) {
            return Codec<V>::Write(CallGetter(getter, *static_cast<const T*>(self)), type);
        };
        m.read = [getter = std::move(getter)](const MemberInfo& self, const void* instance, ResultWriter& out) {
            ScriptCodec<V>::Write(out, CallGetter(getter, *static_cast<const T*>(instance)), self.script);
        };
        return m;
    }

    // The static twin of DescribeProperty: the getter is invoked with no arguments and the
    // instance pointer is ignored. Here too the copy for `get` has to come before the move into
    // `read`.
    template <class V, class G>
    MemberInfo DescribeStaticProperty(std::string name, G getter) const {
        MemberInfo m = Describe<V>(std::move(name));
        m.isProperty = true;
        m.isStatic = true;
        m.serialized = false;
        m.get = [getter, type = m.valueType](const void*) { return Codec<V>::Write(std::invoke(getter), type); };
        m.read = [getter = std::move(getter)](const MemberInfo& self, const void*, ResultWriter& out) {
            ScriptCodec<V>::Write(out, std::invoke(getter), self.script);
        };
        return m;
    }

    // A parameter's description, its type found now when it is registered already.
    template <class P>
    ParamInfo DescribeParam() const {
        ParamInfo p = ParamCodec<P>::Info();
        // typeid(void) means there is no registered type to look for. A type not found leaves
        // `type` null, and ResolveParamsLater arranges for it once the item is in its vector.
        if (p.cppType != typeid(void)) p.type = _registry->Find(p.cppType);
        return p;
    }

    // Two lists are the same when shape, kind and C++ type agree at every position. asText and
    // `type` are left out, so neither AsText() nor the order of registration changes what counts
    // as a duplicate.
    static bool SameParams(const std::vector<ParamInfo>& a, const std::vector<ParamInfo>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].shape != b[i].shape || a[i].kind != b[i].kind || a[i].cppType != b[i].cppType) return false;
        }
        return true;
    }

    // Object and record types of parameters that register later; `params` finds the list again
    // then, wherever the vectors have moved it.
    template <class Find>
    void ResolveParamsLater(const std::vector<ParamInfo>& params, Find params_) {
        for (size_t i = 0; i < params.size(); ++i) {
            const ParamInfo& p = params[i];
            if (p.type || p.cppType == typeid(void) || (p.kind != Kind::Object && p.kind != Kind::Record)) continue;
            _registry->ResolveLater(p.cppType, [params_, i](const TypeInfo* type) { params_()[i].type = type; });
        }
    }

    // Writes nothing: constructors hand their instance back directly.
    static ResultWriter& NullWriter();

    // Pairs the parameters with the numbers by position. With Ps = <int, int> and args = {2, 3},
    // `call` gets NumberArg<int>(2) and NumberArg<int>(3). `args` must hold at least sizeof...(Ps)
    // numbers; with no parameters it is not read. A void result comes back as 0.
    template <class R, class... Ps, class Call, size_t... I>
    static double CallWithNumbers(const Call& call, void* instance, [[maybe_unused]] const double* args,
                                  std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(instance, NumberArg<Ps>(args[I])...);
            return 0;
        } else {
            return NumberResult<R>(call(instance, NumberArg<Ps>(args[I])...));
        }
    }

    template <class... Ps, class Call>
    TypeBuilder& AddMethod(std::string name, bool isStatic, TypeList<Ps...>, Call call) {
        // Methods may share a name among themselves, which makes overloads, but not with a field,
        // property or static.
        if (_info->FindMember(name) || _info->FindStatic(name)) {
            throw std::logic_error(_info->fullName + " already has a member " + name);
        }
        MethodInfo m;
        m.name = std::move(name);
        m.isStatic = isStatic;
        m.owner = _info;
        m.params = {DescribeParam<Ps>()...};
        using R = decltype(call(static_cast<void*>(nullptr), std::declval<Ps>()...));
        if constexpr (!std::is_void_v<R>) {
            m.hasResult = true;
            m.result = DescribeParam<R>();
        }
        for (const MethodInfo& own : _info->methods) {
            // Add(int) and Add(int, int) pass; a second Add(int) throws even if it returns another
            // type, because the result is not compared. A static and an instance method with the
            // same parameters may coexist.
            if (own.name == m.name && own.isStatic == m.isStatic && SameParams(own.params, m.params)) {
                throw std::logic_error(_info->fullName + " registers " + m.name + DescribeParams(m.params) + " twice");
            }
        }
        // Both ways reach one copy of the callable through `target`, a plain pointer away.
        m.target = std::make_shared<const Call>(std::move(call));
        // Captures nothing; the concrete Call is known from this instantiation, so the cast is
        // right only for a `target` stored by the same one. Replace `target` and `invoke` together
        // or not at all.
        m.invoke = [](const MethodInfo& self, void* instance, ArgReader& in, ResultWriter& out) {
            const Call& target = *static_cast<const Call*>(self.target.get());
            InvokeScriptCall(TypeList<Ps...>{}, self.params, self.result, in, out,
                             [&](auto&&... args) -> decltype(auto) {
                                 return target(instance, std::forward<decltype(args)>(args)...);
                             });
        };
        // A second way in, for calls whose arguments and result are all numbers: it bypasses
        // ArgReader and ResultWriter. One parameter of another kind is enough to leave it unset; a
        // method with no parameters and no result qualifies, as the empty fold is true.
        if constexpr ((kIsNumberParam<Ps> && ...) && (std::is_void_v<R> || kIsNumberParam<R>)) {
            m.invokeNumbers = [](const MethodInfo& self, void* instance, const double* args) -> double {
                return CallWithNumbers<R, Ps...>(*static_cast<const Call*>(self.target.get()), instance, args,
                                                 std::index_sequence_for<Ps...>{});
            };
        }
        _info->methods.push_back(std::move(m));
        // The index stands for the method from here on, in `find`, the result callback and _last,
        // so entries must not be removed or reordered.
        const size_t index = _info->methods.size() - 1;
        auto find = [info = _info, index]() -> std::vector<ParamInfo>& { return info->methods[index].params; };
        ResolveParamsLater(_info->methods[index].params, find);
        const ParamInfo& result = _info->methods[index].result;
        if (!result.type && result.cppType != typeid(void) &&
            (result.kind == Kind::Object || result.kind == Kind::Record)) {
            _registry->ResolveLater(result.cppType, [info = _info, index](const TypeInfo* type) {
                info->methods[index].result.type = type;
            });
        }
        SetLast(LastItem::Method, index);
        return *this;
    }

    template <class V>
    MemberInfo Describe(std::string name) const {
        using Inner = typename Innermost<V>::Type;
        MemberInfo m;
        m.name = std::move(name);
        m.kind = KindOf<V>();
        m.owner = _info;
        m.script = ScriptCodec<V>::Info();
        using Plain = typename IsOptional<V>::Inner;
        if constexpr (IsList<Plain>::value) m.elementKind = KindOf<typename IsList<Plain>::Element>();
        // Callbacks, maps and JSON cross by their own codecs and need no registered type.
        if constexpr (HoldsShared<V>::value) {
            // Like an object handle's, the instance's type may register later.
            m.valueType = _registry->Find(std::type_index(typeid(Inner)));
        } else if constexpr (std::is_enum_v<Inner> || kIsScriptRecord<Inner>) {
            // Needed to convert at all, unlike an object handle's type.
            m.valueType = _registry->Find(std::type_index(typeid(Inner)));
            // So a Mode enum has to be registered before a class with a Mode member; registering
            // it afterwards throws here, while a handle to a class not yet known is accepted.
            if (!m.valueType) {
                throw std::logic_error(_info->fullName + "." + m.name + ": register its " +
                                       (std::is_enum_v<Inner> ? "enum" : "record") + " type first");
            }
        } else if constexpr (IsRef<Inner>::value) {
            m.valueType = _registry->Find(std::type_index(typeid(typename IsRef<Inner>::Target)));
        }
        if (m.script.cppType != typeid(void)) m.script.type = m.valueType;
        return m;
    }

    template <class V>
    TypeBuilder& Add(MemberInfo m) {
        // A field or property shares its name with nothing else on the type, not even a method.
        // The test comes before any change, so a throw leaves the TypeInfo as it was.
        if (_info->FindMember(m.name) || _info->FindStatic(m.name) || !_info->FindMethods(m.name).empty()) {
            throw std::logic_error(_info->fullName + " already has a member " + m.name);
        }
        // Derived from `set` alone, so a caller that wants a writable member has to fill it before
        // calling Add.
        m.readOnly = !m.set;
        if (m.readOnly) m.serialized = false;
        _info->members.push_back(std::move(m));
        const size_t index = _info->members.size() - 1;
        SetLast(LastItem::Member, index);
        // A null valueType is normal for a member such as an int; LaterType answers void for it
        // and nothing is queued.
        if (!_info->members[index].valueType) {
            if (const std::type_index later = LaterType<V>(); later != typeid(void)) {
                _registry->ResolveLater(later, [info = _info, index](const TypeInfo* type) {
                    info->members[index].valueType = type;
                    info->members[index].script.type = type;
                });
            }
        }
        return *this;
    }

    // The same steps as Add, on `statics`. `serialized` is not touched, because each caller has
    // already cleared it.
    template <class V>
    TypeBuilder& AddStatic(MemberInfo m) {
        if (_info->FindMember(m.name) || _info->FindStatic(m.name) || !_info->FindMethods(m.name).empty()) {
            throw std::logic_error(_info->fullName + " already has a member " + m.name);
        }
        m.readOnly = !m.set;
        _info->statics.push_back(std::move(m));
        const size_t index = _info->statics.size() - 1;
        SetLast(LastItem::Static, index);
        if (!_info->statics[index].valueType) {
            if (const std::type_index later = LaterType<V>(); later != typeid(void)) {
                _registry->ResolveLater(later, [info = _info, index](const TypeInfo* type) {
                    info->statics[index].valueType = type;
                    info->statics[index].script.type = type;
                });
            }
        }
        return *this;
    }

    // The type an object handle or a shared member points at, which may register after the member.
    template <class V>
    static std::type_index LaterType() {
        using Inner = typename Innermost<V>::Type;
        // These cases mirror the branches of Describe that accept a missing type. Enums and
        // records held by value end in void, since Describe has thrown already if theirs was
        // missing.
        if constexpr (IsRef<Inner>::value) {
            return typeid(typename IsRef<Inner>::Target);
        } else if constexpr (HoldsShared<V>::value) {
            return typeid(Inner);
        } else {
            return typeid(void);
        }
    }

    // Says which vector of the TypeInfo _last indexes; None lasts until the first registration.
    // Messages have no entry, so an option after Message() still applies to the item before it.
    enum class LastItem { None, Member, Static, Method, Constructor };

    void SetLast(LastItem item, size_t index) {
        _lastItem = item;
        _last = index;
    }

    // The field or property registered last; `orStatic` lets the option apply to a static one.
    MemberInfo* LastMember(const char* option, bool orStatic) {
        // Null means a repeated registration, which callers skip quietly; a misplaced option
        // throws. The pointer is good only until the next member is added, as the vector may
        // reallocate.
        if (!_info) return nullptr;
        if (_lastItem == LastItem::Member) return &_info->members[_last];
        if (orStatic && _lastItem == LastItem::Static) return &_info->statics[_last];
        throw std::logic_error(std::string(option) + "() must follow a Field or Property");
    }

    Registry* _registry;
    // Equal to _type for a fresh type and null for a repeat, which is what switches the calls off.
    TypeInfo* _info;
    const TypeInfo* _type;
    LastItem _lastItem = LastItem::None;
    size_t _last = 0;
};

namespace detail {

// Discards what it is given; for calls whose result goes elsewhere.
class DiscardWriter final : public ResultWriter {
public:
    void WriteNil() override {}
    void WriteBool(bool) override {}
    void WriteInt64(int64_t) override {}
    void WriteDouble(double) override {}
    void WriteString(std::string_view) override {}
    void WriteObject(Object*, const ParamInfo&) override {}
    void WriteRecord(std::shared_ptr<void>, const TypeInfo*) override {}
    void WriteValue(const Value&) override {}
    void WriteJson(const nlohmann::ordered_json&) override {}
    void BeginTable(int, int) override {}
    void SetItem(int) override {}
    void SetEntry() override {}
    const TypeInfo* Find(std::type_index) const override { return nullptr; }
};

}  // namespace detail

// Defined out of class because DiscardWriter comes after TypeBuilder. One writer per T is shared
// by its constructor calls, which works since it holds no state.
template <class T>
ResultWriter& TypeBuilder<T>::NullWriter() {
    static detail::DiscardWriter writer;
    return writer;
}

template <class E>
class EnumBuilder {
public:
    EnumBuilder& Value(std::string name, E value) {
        if (!_info) return *this;
        // Only the name has to be unique; two names may stand for one value.
        if (_info->EnumValue(name)) throw std::logic_error(_info->fullName + " names " + name + " twice");
        // Values are converted to int64_t from the underlying type: -1 in an int8_t enum stays -1
        // and 255 in a uint8_t enum stays 255. A uint64_t value above the int64_t maximum wraps to
        // a negative number.
        _info->enumValues.emplace_back(std::move(name),
                                       static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
        return *this;
    }
    // Attaches a mark, an M made from `args`, to the value registered last. M is a registered class.
    template <class M, class... A>
    EnumBuilder& Mark(A&&... args) {
        if (!_info) return *this;
        if (_info->enumValues.empty()) throw std::logic_error(_info->fullName + ": Mark needs a value first");
        const TypeInfo* markType = _registry->Find(std::type_index(typeid(M)));
        if (!markType) {
            throw std::logic_error(_info->fullName + "." + _info->enumValues.back().first +
                                   ": register its mark type first");
        }
        // Stored beside the value's index: a Mark after the third Value is kept under 2. Several
        // marks may share one index.
        _info->enumMarks.emplace_back(_info->enumValues.size() - 1,
                                      MarkInfo{markType, std::make_shared<const M>(std::forward<A>(args)...)});
        return *this;
    }
    EnumBuilder& ScriptVisible(bool visible) {
        if (_info) _info->scriptVisible = visible;
        return *this;
    }
    const TypeInfo* Info() const { return _type; }

private:
    friend class Registry;
    EnumBuilder(Registry& registry, TypeInfo* info, const TypeInfo* type)
        : _registry(&registry), _info(info), _type(type) {}

    Registry* _registry;
    TypeInfo* _info;
    const TypeInfo* _type;
};

template <class T, class Base>
TypeBuilder<T> Registry::Class(std::string fullName) {
    static_assert(std::is_class_v<T>, "Class takes classes and structs; enums go through Enum");
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base class of T");
    static_assert(!std::is_base_of_v<Object, T> || std::is_same_v<T, Object> || !std::is_void_v<Base>,
                  "an engine object type names its registered base, engine::Component at least");
    const TypeInfo* base = nullptr;
    // Uses fullName, so it has to run before the next line moves the name away.
    if constexpr (!std::is_void_v<Base>) base = RequireBase(std::type_index(typeid(Base)), fullName);
    const Added added = Add(std::move(fullName), std::type_index(typeid(T)), base, false);
    // A repeat gets a builder with a null _info, so a second registration leaves the first one's
    // description alone.
    if (!added.fresh) return TypeBuilder<T>(*this, nullptr, added.type);

    TypeInfo& info = *added.type;
    if constexpr (!std::is_void_v<Base>) {
        // With several bases, Base may lie at an offset inside T, so the pointer needs a typed
        // cast. If Base starts 16 bytes in, an address of 1000 becomes 1016; the unchanged T
        // address would reach the wrong subobject.
        info.upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    constexpr bool constructible = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
    if constexpr (std::is_base_of_v<Object, T>) {
        // Checks the object's real type: gives null when `o` is not a T, and otherwise the address
        // of the T, which may differ from `o`.
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    // Components are made only inside a GameObject, and other Objects get no factory here. A
    // default-constructible T outside the Object family receives `create`.
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (constructible) {
            info.addComponent = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        }
    } else if constexpr (!std::is_base_of_v<Object, T> && constructible) {
        // make_shared<T>() value-initializes, so a plain struct without constructors or
        // initializers starts with zeroed members.
        info.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    return TypeBuilder<T>(*this, added.type, added.type);
}

template <class E>
EnumBuilder<E> Registry::Enum(std::string fullName) {
    static_assert(std::is_enum_v<E>, "Enum takes enum types");
    const Added added = Add(std::move(fullName), std::type_index(typeid(E)), nullptr, true);
    // As in Class, a repeat gets a null _info but still reaches the stored description through
    // Info().
    return EnumBuilder<E>(*this, added.fresh ? added.type : nullptr, added.type);
}

}  // namespace engine::reflect
