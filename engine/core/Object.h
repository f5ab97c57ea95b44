#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

namespace reflect {
struct TypeInfo;
}

class Object;

// Bits saying how the editor and the engine treat an object. The engine itself reads one:
// DontUnloadUnusedAsset keeps an asset through the unused-asset sweep however unused it is.
enum class HideFlags : uint8_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,         // DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset
    HideAndDontSave = 61,  // HideInHierarchy | DontSave | NotEditable
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool HasFlags(HideFlags flags, HideFlags wanted) { return (flags & wanted) == wanted; }

// Shared by an object and every handle to it; the object clears it when it dies, so
// handles read null from then on without owning anything.
struct ObjectSlot {
    Object* object = nullptr;
};

// Thrown when a dead handle is used; dispatch points catch it like any other failure.
class DeadObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return _instanceId; }
    virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // The registered description of the object's dynamic type, or null when the type never registered.
    const reflect::TypeInfo* GetTypeInfo() const;

    const std::shared_ptr<ObjectSlot>& Slot() const { return _slot; }

    // Destroy at the end of the frame, or right away.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

protected:
    // Called once when the object dies, before its handles read null.
    virtual void DestroyNow() = 0;
    friend class Engine;
    friend class GameObject;

private:
    int32_t _instanceId;

protected:
    // A component's "takes frame hooks now" flag (started, enabled and active). It sits here,
    // beside the vtable pointer, so the frame loop reads one cache line per component.
    bool _hookable = false;

public:
    // In the padding after the flag above, so objects grow no bigger.
    HideFlags hideFlags = HideFlags::None;

private:
    std::string _name;
    std::shared_ptr<ObjectSlot> _slot;
};

// Weak handle to an engine object. Compares equal to null once the object is destroyed,
// the way the engine's destroyed objects do.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _slot(object ? object->Slot() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _slot(other.SlotPtr()) {}

    T* Get() const { return _slot && _slot->object ? static_cast<T*>(_slot->object) : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsDead() const { return Get() == nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    const std::shared_ptr<ObjectSlot>& SlotPtr() const { return _slot; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* object = Get();
        if (!object) throw DeadObjectError("the object has been destroyed but is still being accessed");
        return object;
    }
    std::shared_ptr<ObjectSlot> _slot;
};

}  // namespace engine
