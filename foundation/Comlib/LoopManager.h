#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/Comlib/AsynQueue.h"

namespace Qy {

class LoopDelegate;

namespace detail {
// A pointer to anything but characters keys by identity; character pointers are texts.
template <typename T>
concept ObjectKind = !std::is_same_v<std::remove_cv_t<T>, char>;
}  // namespace detail

// The key of a scheduler registration: none, an integer, a text or an object's identity. Integers and texts compare
// by value, objects by address; an integer never equals a text.
class LoopKey {
public:
    LoopKey() = default;
    LoopKey(std::nullptr_t) {}
    LoopKey(int32_t value) : _value(value) {}
    LoopKey(std::string value) : _value(std::move(value)) {}
    LoopKey(std::string_view value) : _value(std::string(value)) {}
    LoopKey(const char* value) {
        if (value) _value = std::string(value);
    }
    // Any other pointer keys by identity; a null pointer is the null key.
    template <detail::ObjectKind T>
    LoopKey(const T* object) {
        if (object) _value = static_cast<const void*>(object);
    }

    // Back to the null key in place (assigning a fresh key trips g++ 12's maybe-uninitialized on variants).
    void Reset() { _value.emplace<std::monostate>(); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool IsInt() const { return std::holds_alternative<int32_t>(_value); }
    bool IsText() const { return std::holds_alternative<std::string>(_value); }
    bool IsObject() const { return std::holds_alternative<const void*>(_value); }
    // These throw std::bad_variant_access when the key is of another kind.
    int32_t Int() const { return std::get<int32_t>(_value); }
    const std::string& Text() const { return std::get<std::string>(_value); }
    const void* Object() const { return std::get<const void*>(_value); }

    // "null", the number, the text, or the address in hexadecimal.
    std::string ToString() const;
    size_t Hash() const { return std::hash<Value>()(_value); }

    friend bool operator==(const LoopKey&, const LoopKey&) = default;
    friend std::ostream& operator<<(std::ostream& out, const LoopKey& key);

private:
    using Value = std::variant<std::monostate, int32_t, std::string, const void*>;
    Value _value;
};

}  // namespace Qy

template <>
struct std::hash<Qy::LoopKey> {
    size_t operator()(const Qy::LoopKey& key) const noexcept { return key.Hash(); }
};

namespace Qy {

// The arguments a scheduled callable is invoked with; an absent list is an empty one.
using ArgList = std::vector<std::any>;

namespace detail {

template <typename Signature>
struct SignatureTraits;
template <typename R, typename... A>
struct SignatureTraits<R(A...)> {
    using Parameters = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};

template <typename T>
struct MemberSignature;
template <typename C, typename R, typename... A>
struct MemberSignature<R (C::*)(A...)> : SignatureTraits<R(A...)> {};
template <typename C, typename R, typename... A>
struct MemberSignature<R (C::*)(A...) const> : SignatureTraits<R(A...)> {};
template <typename C, typename R, typename... A>
struct MemberSignature<R (C::*)(A...) noexcept> : SignatureTraits<R(A...)> {};
template <typename C, typename R, typename... A>
struct MemberSignature<R (C::*)(A...) const noexcept> : SignatureTraits<R(A...)> {};

// The parameter list of a callable with exactly one call signature (no generic lambdas).
template <typename T, typename = void>
struct CallableTraits {};
template <typename T>
struct CallableTraits<T, std::void_t<decltype(&T::operator())>> : MemberSignature<decltype(&T::operator())> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...), void> : SignatureTraits<R(A...)> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...) noexcept, void> : SignatureTraits<R(A...)> {};

template <typename F>
concept FixedCallable = requires {
    CallableTraits<std::decay_t<F>>::arity;
};

template <typename F>
inline constexpr size_t ArityOf = CallableTraits<std::decay_t<F>>::arity;

// What a LoopDelegate is made from: any callable with one call signature, other than a LoopDelegate.
template <typename F>
concept DelegateSource = FixedCallable<F> && !std::is_same_v<std::decay_t<F>, LoopDelegate>;

template <typename F>
concept TimeoutSource = DelegateSource<F> &&(ArityOf<F> <= 4);

template <typename T>
inline constexpr bool IsStdFunction = false;
template <typename R, typename... A>
inline constexpr bool IsStdFunction<std::function<R(A...)>> = true;

[[noreturn]] void ThrowParameterCount(size_t expected, size_t given);
[[noreturn]] void ThrowArgumentType(const std::type_info& from, const std::type_info& to);

template <typename T>
inline constexpr bool IsPlainInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// Numbers pass as another number type when the value survives: integers within range, anything to floating point.
template <typename D, typename S>
bool ConvertNumber(S value, D& out) {
    if constexpr (std::is_floating_point_v<D> && (std::is_floating_point_v<S> || IsPlainInteger<S>)) {
        out = static_cast<D>(value);
        return true;
    } else if constexpr (IsPlainInteger<D> && IsPlainInteger<S>) {
        if (!std::in_range<D>(value)) return false;
        out = static_cast<D>(value);
        return true;
    } else {
        return false;
    }
}

template <typename D, typename... S>
bool ConvertFrom(const std::any& arg, D& out) {
    return (... || (std::any_cast<S>(&arg) != nullptr && ConvertNumber(*std::any_cast<S>(&arg), out)));
}

template <typename D>
bool ConvertArgument(std::any& arg, D& out) {
    if constexpr (std::is_arithmetic_v<D>) {
        return ConvertFrom<D, signed char, unsigned char, short, unsigned short, int, unsigned, long, unsigned long,
                           long long, unsigned long long, float, double, long double>(arg, out);
    } else {
        // A text literal in an argument list arrives as a character pointer.
        if (const char* const* text = std::any_cast<const char*>(&arg); text && *text) {
            out = D(*text);
            return true;
        }
        if (char* const* text = std::any_cast<char*>(&arg); text && *text) {
            out = D(*text);
            return true;
        }
        if constexpr (std::is_same_v<D, std::string>) {
            if (const std::string_view* view = std::any_cast<std::string_view>(&arg)) {
                out = std::string(*view);
                return true;
            }
        } else {
            if (const std::string* text = std::any_cast<std::string>(&arg)) {
                out = std::string_view(*text);
                return true;
            }
        }
        return false;
    }
}

// One stored argument seen as a parameter's type: the stored value itself, or a converted copy held here.
template <typename D>
class ArgRef {
public:
    // A pointer, not a reference: std::any would accept an ArgRef as well, which confuses std::tuple's checks.
    explicit ArgRef(std::any* arg) {
        if (D* exact = std::any_cast<D>(arg)) {
            _ref = exact;
            return;
        }
        if constexpr (kConverts) {
            if (ConvertArgument(*arg, _converted)) return;
        }
        ThrowArgumentType(arg->type(), typeid(D));
    }

    D& Get() {
        if constexpr (kConverts) {
            return _ref ? *_ref : _converted;
        } else {
            return *_ref;
        }
    }

private:
    static constexpr bool kConverts =
        std::is_arithmetic_v<D> || std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>;

    D* _ref = nullptr;
    std::conditional_t<kConverts, D, char> _converted{};
};

// An rvalue parameter gets a fresh copy: the stored argument is used again at the next firing.
template <typename P, typename D>
decltype(auto) PassArgument(ArgRef<D>& ref) {
    if constexpr (std::is_rvalue_reference_v<P>) {
        return D(ref.Get());
    } else {
        return (ref.Get());
    }
}

template <typename F, typename... P, size_t... I>
void InvokeWith(F& f, ArgList& args, std::tuple<P...>*, std::index_sequence<I...>) {
    if (args.size() != sizeof...(P)) ThrowParameterCount(sizeof...(P), args.size());
    if constexpr (sizeof...(P) == 0) {
        std::invoke(f);
    } else {
        std::tuple<ArgRef<std::decay_t<P>>...> refs(&args[I]...);
        std::invoke(f, PassArgument<P>(std::get<I>(refs))...);
    }
}

template <typename F>
bool IsNullCallable(const F& f) {
    if constexpr (std::is_pointer_v<F> || IsStdFunction<F>) {
        return !f;
    } else {
        return false;
    }
}

template <typename R, typename... A>
const void* FunctionTarget(const std::function<R(A...)>& f) {
    auto* const* pointer = f.template target<R (*)(A...)>();
    return pointer ? reinterpret_cast<const void*>(*pointer) : nullptr;
}

}  // namespace detail

// How a failing callback is named in the error line: the label given at registration, else "declaring type.method"
// read from the callable's own type (a lambda in Qy::Foo::Bar reads "Qy.Foo.Bar.<lambda#1>"). Resolved only when
// asked, so registering costs no demangling.
class CallbackName {
public:
    CallbackName() = default;

    template <typename F>
    static CallbackName Of(const F& f, std::string label) {
        CallbackName name;
        name._label = std::move(label);
        if (!name._label.empty()) return name;
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D>) {
            name._function = reinterpret_cast<const void*>(f);
        } else if constexpr (detail::IsStdFunction<D>) {
            name._function = detail::FunctionTarget(f);
            name._type = &f.target_type();
        } else {
            name._type = &typeid(D);
        }
        return name;
    }

    std::string Text() const;

private:
    std::string _label;
    const std::type_info* _type = nullptr;  // a function object's type
    const void* _function = nullptr;        // a plain function's address
};

// A callable of any arity taking its arguments from an ArgList, with its name for the error line.
class LoopDelegate {
public:
    LoopDelegate() = default;

    template <detail::DelegateSource F>
    LoopDelegate(F&& f, std::string label = {}) : _name(CallbackName::Of(f, std::move(label))) {
        using D = std::decay_t<F>;
        using Parameters = typename detail::CallableTraits<D>::Parameters;
        if (detail::IsNullCallable(f)) return;
        _parameterCount = detail::ArityOf<D>;
        _invoke = [fn = D(std::forward<F>(f))](ArgList& args) mutable {
            detail::InvokeWith(fn, args, static_cast<Parameters*>(nullptr),
                               std::make_index_sequence<std::tuple_size_v<Parameters>>());
        };
    }

    explicit operator bool() const { return static_cast<bool>(_invoke); }
    size_t ParameterCount() const { return _parameterCount; }
    // Throws Qy::ArgumentException when args do not fit the parameters, and whatever the callable throws.
    void Invoke(ArgList& args) const { _invoke(args); }
    std::string Name() const { return _name.Text(); }

private:
    std::function<void(ArgList&)> _invoke;
    size_t _parameterCount = 0;
    CallbackName _name;
};

// Keys in insertion order as long as none is removed (a removal keeps the others' order). Replacing a key's value
// keeps its place. Slots stay where they are until a removal compacts them, so a walk by index is safe while only
// values change.
template <typename K, typename V>
class OrderedTable {
public:
    struct Slot {
        K key;
        V value;
        uint64_t seq;  // rises with each new key; a slot's position in the walk
        bool live;
    };

    V* Find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_slots[it->second].value;
    }
    bool Contains(const K& key) const { return _index.find(key) != _index.end(); }

    Slot& Set(const K& key, V value) {
        auto [it, inserted] = _index.try_emplace(key, _slots.size());
        if (!inserted) {
            Slot& slot = _slots[it->second];
            slot.value = std::move(value);
            return slot;
        }
        _slots.push_back(Slot{key, std::move(value), _nextSeq++, true});
        return _slots.back();
    }

    bool Remove(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        Slot& slot = _slots[it->second];
        slot.live = false;
        slot.value = V();
        _index.erase(it);
        if (++_dead > 16 && _dead * 2 > _slots.size()) Compact();
        return true;
    }

    // Keeps the storage, so a table refilled to its old size allocates only its index nodes.
    void Clear() {
        _slots.clear();
        _index.clear();
        _dead = 0;
    }

    size_t Count() const { return _index.size(); }
    bool Empty() const { return _index.empty(); }
    size_t SlotCount() const { return _slots.size(); }
    Slot& SlotAt(size_t i) { return _slots[i]; }

private:
    void Compact() {
        size_t kept = 0;
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (!_slots[i].live) continue;
            if (kept != i) _slots[kept] = std::move(_slots[i]);
            _index.find(_slots[kept].key)->second = kept;
            ++kept;
        }
        _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(kept), _slots.end());
        _dead = 0;
    }

    std::vector<Slot> _slots;
    std::unordered_map<K, size_t> _index;
    size_t _dead = 0;
    uint64_t _nextSeq = 0;
};

// The single per-frame scheduler outside the scripts, driven by one Loop call per frame. Every registration and
// removal is recorded as a pending change and applied at the start of the next tick, so no table changes while it is
// walked. Main thread only, except RunOnMainThread and RunAsync.
class LoopManager {
public:
    using Action = std::function<void()>;

    struct TimeoutAction {
        LoopDelegate action;
        ArgList args;
        float endTime = 0;  // frame time
        int32_t key = 0;
        bool isAdd = false;
        bool live = false;  // held by timeoutDict; the due queue drops records that are not
    };

    struct TimerAction {
        LoopDelegate action;
        ArgList args;
        float interval = 0;
        float resetTime = 0;  // frame time of the last firing or of the registration
        LoopKey key;
        bool isAdd = false;
        bool live = false;  // held by timerDict; the due queue drops records that are not
    };

    struct CacheAction {
        LoopDelegate action;
        bool isAdd = false;
        LoopKey key;
    };

    // One tick: apply the pending changes, run up to 30 posted actions, then the frame callbacks, the interval
    // callbacks that are due and the expired timeouts. A Dispose made inside the tick ends it.
    static void Loop();

    // Any thread: runs the action in the next tick. At most 30 posted actions run per tick, oldest first.
    static void RunOnMainThread(Action action);

    // A null key registers nothing.
    static void AddToFrame(const LoopKey& key, Action a, std::string label = {});
    static void RemoveFromFrame(const LoopKey& key);

    // A null key gets a generated integer key, returned. The callable is invoked with args each time
    // frame time - resetTime > interval.
    static LoopKey AddToInterval(const LoopKey& key, LoopDelegate del, float interval, ArgList args = {});
    template <detail::DelegateSource F>
    static LoopKey AddToInterval(const LoopKey& key, F&& del, float interval, ArgList args = {},
                                 std::string label = {}) {
        return AddToInterval(key, LoopDelegate(std::forward<F>(del), std::move(label)), interval, std::move(args));
    }
    static void RemoveFromInterval(const LoopKey& key);

    // Every second, under key + "_sec" (a null key is the next generated number's text); returns that full key.
    static std::string AddToSecond(const std::optional<std::string>& key, Action a, std::string label = {});
    // Takes the key as given to AddToSecond, not the returned one.
    static void RemoveFromSecond(const std::string& key);

    // One firing after delay seconds of frame time, invoked with args; the callable takes 0 to 4 parameters.
    template <detail::TimeoutSource F>
    static int32_t SetTimeout(F&& a, float delay, ArgList args = {}, std::string label = {}) {
        return AddToimeout(LoopDelegate(std::forward<F>(a), std::move(label)), delay, std::move(args));
    }
    static int32_t AddToimeout(LoopDelegate del, float delay, ArgList args = {});
    static void ClearTimeout(int32_t key);

    static void Dispose();
    static void DisposeMainActions();

    // Runs a on the shared thread pool with at most MAX_THREAD callables admitted at once. A caller waits while all
    // slots are taken, except a caller that is itself a RunAsync callable: its callable joins a backlog that the
    // admitted workers serve before giving up their slots, so nested calls never wait on each other.
    static void RunAsync(Action a);

    static constexpr int32_t MAX_THREAD = 8;

private:
    friend struct LoopManagerProbe;

    struct TimerDue {
        double earliest;  // no firing is possible at a frame time at or below this
        uint64_t seq;
        std::shared_ptr<TimerAction> action;
    };
    struct TimeoutDue {
        float endTime;
        uint64_t seq;
        std::shared_ptr<TimeoutAction> action;
    };
    using FrameTable = OrderedTable<LoopKey, LoopDelegate>;

    static float FrameTime();
    static int32_t NextKey();
    static void CheckCache();
    static bool RunMainActions(uint32_t generation);
    static bool RunFrames(uint32_t generation);
    static bool RunIntervals(uint32_t generation);
    static void RunTimeouts(uint32_t generation);
    static void Invoke(const LoopDelegate& del, ArgList& args);
    static void ScheduleTimer(const std::shared_ptr<TimerAction>& action, uint64_t seq);
    static void ScheduleTimeout(const std::shared_ptr<TimeoutAction>& action, uint64_t seq);
    static void RebuildQueues();
    static void AsyncWorker(Action a);

    static Assets::Plugins::Scripts::Comlib::AsynQueue<Action> mainActions;
    static std::atomic<int32_t> numThread;
    static int32_t ID_KEY;
    static float now;
    static FrameTable frameDict;
    static OrderedTable<LoopKey, std::shared_ptr<TimerAction>> timerDict;
    static OrderedTable<int32_t, std::shared_ptr<TimeoutAction>> timeoutDict;
    static OrderedTable<LoopKey, CacheAction> frameCache;
    static OrderedTable<LoopKey, std::shared_ptr<TimerAction>> timerCache;
    static OrderedTable<int32_t, std::shared_ptr<TimeoutAction>> timeoutCache;

    // Min-heaps on the earliest possible firing, so a tick looks only at entries that may be due; the walk then fires
    // them in table order. Entries of records that left their table are dropped lazily.
    static std::vector<TimerDue> _timerQueue;
    static std::vector<TimeoutDue> _timeoutQueue;
    // Reused within one tick.
    static std::vector<TimerDue> _dueTimers;
    static std::vector<TimerDue> _notDueTimers;
    static std::vector<TimeoutDue> _dueTimeouts;

    static uint32_t _disposeCount;
    static int32_t _tickDepth;
    // Frame tables disposed while a tick walks them stay alive until the tick ends.
    static std::vector<std::unique_ptr<FrameTable>> _retiredFrames;

    static std::mutex _asyncBacklogLock;
    static std::deque<Action> _asyncBacklog;
    static thread_local bool _inAsyncWorker;
};

}  // namespace Qy
