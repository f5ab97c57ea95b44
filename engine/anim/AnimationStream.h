#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class AnimationSystem;
class Transform;
struct TransformStreamHandle;

namespace detail {

// A column-major affine map: three linear columns and the translation, as a transform's
// local-to-world matrix without its constant bottom row.
struct Affine {
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t;

    Vector3 Point(const Vector3& p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    Vector3 Vector(const Vector3& v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    // Parent-to-world composed with translate * rotate * scale.
    Affine Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const;
    // The point this map sends to `world`; the point unchanged when the map is singular.
    Vector3 InversePoint(const Vector3& world) const;
    static Affine From(const Matrix4x4& m);
};

// The values of an animator's bound transforms during one evaluation. Entries are the bound
// transforms and every transform between them and the animator, in hierarchy order (a parent before
// its children), so world values follow local ones as transforms do. Each evaluation reads every
// entry's local values and computes world values once, top down; a set marks the entry and its
// subtree for recomputation on the next read, so a parent turned in the stream carries its children.
// Each evaluation starts from the animated pose, as an animation re-poses what it drives every frame:
// a value the stream wrote reads, next time, as it was before that write, unless something else has
// set the transform since.
class StreamBindings {
public:
    StreamBindings(Animator& animator, uint32_t id);

    uint32_t Id() const { return _id; }
    // The evaluation pass that last read this stream.
    uint64_t Pass() const { return _pass; }
    void SetPass(uint64_t pass) { _pass = pass; }
    bool AnimatorAlive() const { return static_cast<bool>(_animator); }
    // The binding index of `transform` (the same for the same transform); -1 when it is neither the
    // animator's transform nor below it.
    int32_t Bind(Transform& transform);
    int32_t BindingCount() const { return static_cast<int32_t>(_bound.size()); }

    // From the transforms, world values top down; a hierarchy changed since the last read is laid
    // out again first (the only time this allocates).
    void Read();
    // The local values set since the last read, back to the transforms.
    void Write();

    // Entry of a binding, or -1 when its transform is gone or no longer below the animator.
    int32_t EntryOf(int32_t binding) const {
        return binding >= 0 && binding < static_cast<int32_t>(_entryOfBinding.size())
                   ? _entryOfBinding[static_cast<size_t>(binding)]
                   : -1;
    }

    Vector3 Position(int32_t entry) {
        EnsureWorld(entry);
        return _entries[static_cast<size_t>(entry)].world.t;
    }
    Quaternion Rotation(int32_t entry) {
        EnsureWorld(entry);
        return _entries[static_cast<size_t>(entry)].rotation;
    }
    const Vector3& LocalPosition(int32_t entry) const { return _entries[static_cast<size_t>(entry)].localPosition; }
    const Quaternion& LocalRotation(int32_t entry) const { return _entries[static_cast<size_t>(entry)].localRotation; }
    void SetPosition(int32_t entry, const Vector3& position);
    void SetRotation(int32_t entry, const Quaternion& rotation);
    void SetLocalPosition(int32_t entry, const Vector3& position);
    void SetLocalRotation(int32_t entry, const Quaternion& rotation);

private:
    struct Entry {
        Ref<Transform> transform;
        Transform* parentTransform = nullptr;  // as laid out, to notice a changed hierarchy
        int32_t parent = -1;                   // entry index; -1: the parent is outside the stream
        int32_t end = 0;                       // one past the last entry of the subtree
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale{1, 1, 1};
        Affine world;
        Quaternion rotation;
        Affine parentWorld;  // for an entry whose parent is outside the stream
        Quaternion parentRotation;
        bool dirty = false;  // a dirty entry's whole subtree is dirty too
        bool positionSet = false;
        bool rotationSet = false;
        // What the last write left on the transform, and the pose it was made from.
        bool positionWritten = false;
        bool rotationWritten = false;
        Vector3 writtenPosition;
        Quaternion writtenRotation;
        Vector3 posedPosition;
        Quaternion posedRotation;
    };

    void Layout();
    bool ReadEntries();
    void EnsureWorld(int32_t entry) {
        if (_entries[static_cast<size_t>(entry)].dirty) Recompute(entry);
    }
    void Recompute(int32_t entry);
    void MarkDirty(int32_t entry);
    const Affine& ParentWorld(int32_t entry);
    const Quaternion& ParentRotation(int32_t entry);

    Ref<Animator> _animator;
    uint32_t _id;
    std::vector<Ref<Transform>> _bound;
    std::unordered_map<const Transform*, int32_t> _bindingOf;
    std::vector<int32_t> _entryOfBinding;
    std::vector<Entry> _entries;
    uint64_t _pass = 0;
    bool _layoutStale = true;
};

}  // namespace detail

// What a job sees of an animator during evaluation: the values of the transforms bound to it, read
// and written through their handles. Valid only inside the job's call.
class AnimationStream {
public:
    bool isValid() const { return _bindings != nullptr; }
    // The frame's game-time delta.
    float deltaTime() const { return _deltaTime; }

private:
    friend struct TransformStreamHandle;
    friend class AnimationSystem;
    detail::StreamBindings* _bindings = nullptr;
    float _deltaTime = 0;
};

// One transform of an animator's stream, made by BindStreamTransform: a plain value that jobs keep in
// native arrays. Using it with another animator's stream throws std::invalid_argument; once its
// transform is gone (destroyed, or moved out from below the animator) reads give zero and identity
// and writes do nothing.
struct TransformStreamHandle {
    int32_t binding = -1;
    uint32_t stream = 0;

    bool IsValid(const AnimationStream& stream) const;
    Vector3 GetPosition(AnimationStream& stream) const;
    void SetPosition(AnimationStream& stream, const Vector3& position) const;
    Quaternion GetRotation(AnimationStream& stream) const;
    void SetRotation(AnimationStream& stream, const Quaternion& rotation) const;
    Vector3 GetLocalPosition(AnimationStream& stream) const;
    void SetLocalPosition(AnimationStream& stream, const Vector3& position) const;
    Quaternion GetLocalRotation(AnimationStream& stream) const;
    void SetLocalRotation(AnimationStream& stream, const Quaternion& rotation) const;

private:
    // The entry in the stream, or -1 when the transform is gone; throws for another stream's handle.
    int32_t Resolve(const AnimationStream& stream) const;
    template <class T, class F>
    T Read(AnimationStream& s, T gone, F read) const {
        const int32_t entry = Resolve(s);
        return entry < 0 ? gone : read(*s._bindings, entry);
    }
    template <class F>
    void Write(AnimationStream& s, F write) const {
        const int32_t entry = Resolve(s);
        if (entry >= 0) write(*s._bindings, entry);
    }
};

[[noreturn]] void ThrowForeignHandle();

inline int32_t TransformStreamHandle::Resolve(const AnimationStream& s) const {
    if (!s._bindings || s._bindings->Id() != stream) ThrowForeignHandle();
    return s._bindings->EntryOf(binding);
}

inline bool TransformStreamHandle::IsValid(const AnimationStream& s) const {
    return s._bindings && s._bindings->Id() == stream && s._bindings->EntryOf(binding) >= 0;
}

inline Vector3 TransformStreamHandle::GetPosition(AnimationStream& s) const {
    return Read(s, Vector3::Zero(), [](detail::StreamBindings& b, int32_t e) { return b.Position(e); });
}
inline Quaternion TransformStreamHandle::GetRotation(AnimationStream& s) const {
    return Read(s, Quaternion::Identity(), [](detail::StreamBindings& b, int32_t e) { return b.Rotation(e); });
}
inline Vector3 TransformStreamHandle::GetLocalPosition(AnimationStream& s) const {
    return Read(s, Vector3::Zero(), [](detail::StreamBindings& b, int32_t e) { return b.LocalPosition(e); });
}
inline Quaternion TransformStreamHandle::GetLocalRotation(AnimationStream& s) const {
    return Read(s, Quaternion::Identity(), [](detail::StreamBindings& b, int32_t e) { return b.LocalRotation(e); });
}
inline void TransformStreamHandle::SetPosition(AnimationStream& s, const Vector3& v) const {
    Write(s, [&v](detail::StreamBindings& b, int32_t e) { b.SetPosition(e, v); });
}
inline void TransformStreamHandle::SetRotation(AnimationStream& s, const Quaternion& q) const {
    Write(s, [&q](detail::StreamBindings& b, int32_t e) { b.SetRotation(e, q); });
}
inline void TransformStreamHandle::SetLocalPosition(AnimationStream& s, const Vector3& v) const {
    Write(s, [&v](detail::StreamBindings& b, int32_t e) { b.SetLocalPosition(e, v); });
}
inline void TransformStreamHandle::SetLocalRotation(AnimationStream& s, const Quaternion& q) const {
    Write(s, [&q](detail::StreamBindings& b, int32_t e) { b.SetLocalRotation(e, q); });
}

// Binds `transform`, the animator's own or one below it, into the animator's stream; binding it
// again gives the same handle. Throws std::invalid_argument for a transform outside the animator.
TransformStreamHandle BindStreamTransform(Animator& animator, Transform& transform);

}  // namespace engine
