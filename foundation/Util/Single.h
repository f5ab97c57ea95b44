#pragma once

#include <memory>

namespace Qy {

namespace detail {

// A variable rather than a concept: g++ checks a concept's access where it is used, so inside a befriended Single a
// private OnDestroy would count. Here access is checked at this definition, and only a public one counts.
template <typename T>
inline constexpr bool HasPublicOnDestroy = requires(T& instance) {
    instance.OnDestroy();
};

}  // namespace detail

// Lazily created process-wide instance of T, usually as the base of T itself:
//     class LuaEngine : public Qy::Single<LuaEngine> { friend class Qy::Single<LuaEngine>; LuaEngine() = default; };
// Main thread only: two threads making the first Instance() call at once may each build one.
template <typename T>
class Single {
public:
    static T& Instance() {
        if (!_mInstance) {
            // new rather than make_unique, so that a private constructor befriending Single<T> is enough.
            _mInstance.reset(new T());
        }
        return *_mInstance;
    }

    // The instance when one exists; never makes one (observers that must not build it).
    static T* Current() { return _mInstance.get(); }

    // OnDestroy runs while the instance is still the current one, so code it calls may reach Instance() safely.
    static void DestroyInstance() {
        if (!_mInstance) {
            return;
        }
        if constexpr (detail::HasPublicOnDestroy<T>) {
            _mInstance->OnDestroy();
        }
        _mInstance.reset();
    }

protected:
    Single() = default;
    ~Single() = default;
    Single(const Single&) = delete;
    Single& operator=(const Single&) = delete;

private:
    static inline std::unique_ptr<T> _mInstance;
};

}  // namespace Qy
