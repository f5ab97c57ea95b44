/*
 * Takes a callable's type apart at compile time, so that registration code can choose by kind and
 * walk the parameter types. Signature matches member and function pointers directly; for an object
 * it matches the type of its operator() and takes Result and Args from there. SplitFirst then
 * peels off a leading parameter, and Overload picks one function out of an overload set before its
 * type is matched.
 */
#pragma once
// The result and parameter types of whatever a registration hands in: member function pointers,
// function pointers and callables with one call operator.

#include <cstddef>
#include <type_traits>

namespace engine::reflect {

template <class... A>
struct TypeList {
    static constexpr size_t kSize = sizeof...(A);
};

// An empty list gives First = void instead of an error, so a callable with no parameters can be
// tested like any other.
template <class List>
struct SplitFirst {
    using First = void;
    using Rest = TypeList<>;
};
template <class A, class... R>
struct SplitFirst<TypeList<A, R...>> {
    using First = A;
    using Rest = TypeList<R...>;
};

enum class CallableKind { MemberPointer, FunctionPointer, Object };

template <class F, class = void>
struct Signature;

// Each qualifier makes a distinct function type, so each needs its own specialization; a qualifier
// set not listed below has no Signature.
#define VESK_MEMBER_SIGNATURE(QUALIFIERS)                                  \
    template <class R, class C, class... A>                                \
    struct Signature<R (C::*)(A...) QUALIFIERS> {                          \
        static constexpr CallableKind kKind = CallableKind::MemberPointer; \
        using Result = R;                                                  \
        using Class = C;                                                   \
        using Args = TypeList<A...>;                                       \
    };
VESK_MEMBER_SIGNATURE()
VESK_MEMBER_SIGNATURE(const)
VESK_MEMBER_SIGNATURE(noexcept)
VESK_MEMBER_SIGNATURE(const noexcept)
VESK_MEMBER_SIGNATURE(&)
VESK_MEMBER_SIGNATURE(const&)
#undef VESK_MEMBER_SIGNATURE

template <class R, class... A>
struct Signature<R (*)(A...)> {
    static constexpr CallableKind kKind = CallableKind::FunctionPointer;
    using Result = R;
    using Args = TypeList<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};

// A lambda or other callable object: the parameters of its one call operator.
template <class F>
struct Signature<F, std::void_t<decltype(&F::operator())>> {
    // A generic lambda or an overloaded operator() has no single address to take, so it does not
    // match.
    static constexpr CallableKind kKind = CallableKind::Object;
    using Result = typename Signature<decltype(&F::operator())>::Result;
    using Args = typename Signature<decltype(&F::operator())>::Args;
};

// Overloaded methods are named by their parameter types: Overload<int, int>(&Calc::Add).
template <class... A>
struct OverloadOf {
    template <class R, class C>
    constexpr auto operator()(R (C::*method)(A...)) const noexcept {
        return method;
    }
    template <class R, class C>
    constexpr auto operator()(R (C::*method)(A...) const) const noexcept {
        return method;
    }
    template <class R>
    constexpr auto operator()(R (*function)(A...)) const noexcept {
        return function;
    }
};
template <class... A>
inline constexpr OverloadOf<A...> Overload{};

}  // namespace engine::reflect
