/*
 * Turns a set of bound transforms into a flat, parent-first array of entries, lets callers read
 * and set local or world values on it, and copies the set ones back. Binding only marks the layout
 * stale, and the next Read rebuilds the array, so a new binding has no entry until then. Read
 * loads local values and computes world ones; setters change the entries alone and mark world
 * values dirty, which the world getters recompute on demand. Nothing reaches a transform until
 * Write, and a Read before it drops the pending sets.
 */
#include "engine/anim/AnimationStream.h"

#include <stdexcept>
#include <unordered_set>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {

// The three vectors are the columns of the rotation matrix, which is a pure rotation only for a
// unit quaternion. For 90 degrees about z, zz and wz are both 0.5, so r0 is (0, 1, 0), and a
// scale.x of 2 makes it (0, 2, 0).
Affine Affine::Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    // The rotation's matrix once, its columns scaled, rather than three quaternion rotations.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
                wz = w * z;
    const Vector3 r0 = Vector3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)) * scale.x;
    const Vector3 r1 = Vector3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)) * scale.y;
    const Vector3 r2 = Vector3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)) * scale.z;
    Affine out;
    // The columns are directions, so they skip the translation; only the position takes it.
    out.c0 = Vector(r0);
    out.c1 = Vector(r1);
    out.c2 = Vector(r2);
    out.t = Point(position);
    return out;
}

// Cramer's rule on the three columns, so skew from a scaled parent is undone too. With columns
// scaled by 2 and t (1, 0, 0), the point (5, 0, 0) gives det 8, d (4, 0, 0) and x = 16 / 8 = 2.
Vector3 Affine::InversePoint(const Vector3& world) const {
    const Vector3 x12 = Vector3::Cross(c1, c2);
    const float det = Vector3::Dot(c0, x12);
    if (det == 0) return world;
    const Vector3 d = world - t;
    const float inv = 1.0f / det;
    return {Vector3::Dot(x12, d) * inv, Vector3::Dot(Vector3::Cross(c2, c0), d) * inv,
            Vector3::Dot(Vector3::Cross(c0, c1), d) * inv};
}

Affine Affine::From(const Matrix4x4& m) {
    Affine out;
    out.c0 = {m.m[0], m.m[1], m.m[2]};
    out.c1 = {m.m[4], m.m[5], m.m[6]};
    out.c2 = {m.m[8], m.m[9], m.m[10]};
    out.t = {m.m[12], m.m[13], m.m[14]};
    return out;
}

StreamBindings::StreamBindings(Animator& animator, uint32_t id) : _animator(&animator), _id(id) {}

int32_t StreamBindings::Bind(Transform& transform) {
    Animator* animator = _animator.Get();
    if (!animator || !transform.IsChildOf(animator->GetTransform())) return -1;
    // An address can come back for a new transform once the old one is gone; the handle tells them apart.
    const auto [it, fresh] = _bindingOf.try_emplace(&transform, static_cast<int32_t>(_bound.size()));
    // A known address counts only if its old binding still refers to this very transform.
    // Otherwise a new index is appended and the old one stays with its dead reference, so handles
    // already given out never switch to another transform.
    if (!fresh && _bound[static_cast<size_t>(it->second)] == &transform) return it->second;
    it->second = static_cast<int32_t>(_bound.size());
    _bound.emplace_back(&transform);
    _entryOfBinding.push_back(-1);
    _layoutStale = true;
    return it->second;
}

// Rebuilds the entries and the binding-to-entry table from scratch. With no animator or no usable
// binding both are left without entries, and each binding resolves to -1.
void StreamBindings::Layout() {
    _layoutStale = false;
    _entries.clear();
    std::fill(_entryOfBinding.begin(), _entryOfBinding.end(), -1);
    Animator* animator = _animator.Get();
    if (!animator) return;
    Transform* top = animator->GetTransform();
    std::unordered_set<const Transform*> included;
    for (const Ref<Transform>& ref : _bound) {
        Transform* t = ref.Get();
        if (!t || !t->IsChildOf(top)) continue;
        // Climbs until the animator or a transform already included, whose own ancestors were
        // added by an earlier climb.
        for (; t != top && included.insert(t).second; t = t->Parent()) {
        }
        included.insert(top);
    }
    if (included.empty()) return;
    // Depth first from the animator through the included transforms only; a subtree ends where
    // the walk comes back up.
    std::unordered_map<const Transform*, int32_t> entryOf;
    struct Visit {
        Transform* transform;
        int32_t parent;
    };
    std::vector<Visit> stack{{top, -1}};
    std::vector<int32_t> open;  // entries whose subtree is still being walked
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        // Open entries form the ancestor chain of the last visit. For a top with children A and B,
        // where A has child C, the order is top 0, A 1, C 2, B 3; reaching B closes C and A with
        // end 3, and top ends at 4 after the loop.
        while (!open.empty() && open.back() != visit.parent) {
            _entries[static_cast<size_t>(open.back())].end = static_cast<int32_t>(_entries.size());
            open.pop_back();
        }
        const auto index = static_cast<int32_t>(_entries.size());
        Entry& e = _entries.emplace_back();
        e.transform = visit.transform;
        e.parentTransform = visit.transform->Parent();
        e.parent = visit.parent;
        entryOf.emplace(visit.transform, index);
        open.push_back(index);
        const auto& children = visit.transform->Children();
        // Pushed in reverse, so the first child is popped and laid out first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (included.count(*it)) stack.push_back({*it, index});
        }
    }
    for (const int32_t index : open) _entries[static_cast<size_t>(index)].end = static_cast<int32_t>(_entries.size());
    // Bindings whose transform is gone or outside the animator are not found and keep -1.
    for (size_t i = 0; i < _bound.size(); ++i) {
        const auto it = entryOf.find(_bound[i].Get());
        if (it != entryOf.end()) _entryOfBinding[i] = it->second;
    }
}

namespace {

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

// Refreshes each entry in array order and gives up at the first transform that is gone or has
// another parent than at layout, leaving the caller to lay out again.
bool StreamBindings::ReadEntries() {
    for (Entry& e : _entries) {
        const Transform* t = e.transform.Get();
        if (!t || t->Parent() != e.parentTransform) return false;
        // Exact comparison shows whether the stream's last write is still in place. If the pose
        // had y 1 and the stream wrote 1.5, a transform still at 1.5 reads as 1, while one since
        // set to 2 reads as 2 and makes that the new pose.
        e.positionWritten = e.positionWritten && Same(t->LocalPosition(), e.writtenPosition);
        e.rotationWritten = e.rotationWritten && Same(t->LocalRotation(), e.writtenRotation);
        if (!e.positionWritten) e.posedPosition = t->LocalPosition();
        if (!e.rotationWritten) e.posedRotation = t->LocalRotation();
        e.localPosition = e.posedPosition;
        e.localRotation = e.posedRotation;
        e.localScale = t->LocalScale();
        // The parent has a lower index, so its world values are already fresh in this pass.
        if (e.parent >= 0) {
            const Entry& p = _entries[static_cast<size_t>(e.parent)];
            e.world = p.world.Compose(e.localPosition, e.localRotation, e.localScale);
            e.rotation = p.rotation * e.localRotation;
        } else {
            // Only the animator's own transform gets here; its parent's values are captured once
            // per read, and a root uses identity.
            const Transform* outside = t->Parent();
            e.parentWorld = outside ? Affine::From(outside->LocalToWorldMatrix()) : Affine{};
            e.parentRotation = outside ? outside->Rotation() : Quaternion::Identity();
            e.world = e.parentWorld.Compose(e.localPosition, e.localRotation, e.localScale);
            e.rotation = e.parentRotation * e.localRotation;
        }
        e.dirty = false;
        e.positionSet = false;
        e.rotationSet = false;
    }
    return true;
}

void StreamBindings::Read() {
    if (_layoutStale) Layout();
    if (ReadEntries()) return;
    // A transform went or moved since the layout.
    Layout();
    ReadEntries();
}

void StreamBindings::Write() {
    for (Entry& e : _entries) {
        if (!e.positionSet && !e.rotationSet) continue;
        Transform* t = e.transform.Get();
        if (!t) continue;
        if (e.positionSet) {
            t->SetLocalPosition(e.localPosition);
            // Read back rather than copied from the entry, because the transform may store a
            // different value than it was given, and the next read compares against what is
            // stored. The posed value stays untouched.
            e.writtenPosition = t->LocalPosition();
            e.positionWritten = true;
        }
        if (e.rotationSet) {
            t->SetLocalRotation(e.localRotation);
            e.writtenRotation = t->LocalRotation();
            e.rotationWritten = true;
        }
        e.positionSet = e.rotationSet = false;
    }
}

// Ancestors are made clean before the entry itself. A clean entry under a dirty one would break
// the rule MarkDirty's early return relies on. Descendants stay dirty until they are read.
void StreamBindings::Recompute(int32_t entry) {
    Entry& e = _entries[static_cast<size_t>(entry)];
    if (e.parent >= 0) EnsureWorld(e.parent);
    e.world = ParentWorld(entry).Compose(e.localPosition, e.localRotation, e.localScale);
    e.rotation = ParentRotation(entry) * e.localRotation;
    e.dirty = false;
}

void StreamBindings::MarkDirty(int32_t entry) {
    Entry& e = _entries[static_cast<size_t>(entry)];
    if (e.dirty) return;
    e.dirty = true;
    // Clean entries below get marked; a dirty one's subtree is dirty already and is stepped over.
    for (int32_t i = entry + 1; i < e.end;) {
        // With entry 1 ending at 5 and entry 2 dirty with end 4, the loop jumps from 2 to 4, marks
        // 4 and stops.
        Entry& below = _entries[static_cast<size_t>(i)];
        if (below.dirty) {
            i = below.end;
        } else {
            below.dirty = true;
            ++i;
        }
    }
}

// The reference points into the entry array or its parent's entry, so it must not be kept across a
// new layout.
const Affine& StreamBindings::ParentWorld(int32_t entry) {
    const Entry& e = _entries[static_cast<size_t>(entry)];
    if (e.parent < 0) return e.parentWorld;
    EnsureWorld(e.parent);
    return _entries[static_cast<size_t>(e.parent)].world;
}

const Quaternion& StreamBindings::ParentRotation(int32_t entry) {
    const Entry& e = _entries[static_cast<size_t>(entry)];
    if (e.parent < 0) return e.parentRotation;
    EnsureWorld(e.parent);
    return _entries[static_cast<size_t>(e.parent)].rotation;
}

void StreamBindings::SetLocalPosition(int32_t entry, const Vector3& position) {
    Entry& e = _entries[static_cast<size_t>(entry)];
    e.localPosition = position;
    e.positionSet = true;
    MarkDirty(entry);
}

void StreamBindings::SetLocalRotation(int32_t entry, const Quaternion& rotation) {
    Entry& e = _entries[static_cast<size_t>(entry)];
    // Kept as given; the transform normalises it when written.
    e.localRotation = rotation;
    e.rotationSet = true;
    MarkDirty(entry);
}

// Converts through the parent's current world values, including sets made earlier in this
// evaluation. Turning the parent afterwards carries this entry along, so set parents first when a
// world position has to hold. Under a singular parent the world point itself becomes the local
// position.
void StreamBindings::SetPosition(int32_t entry, const Vector3& position) {
    SetLocalPosition(entry, ParentWorld(entry).InversePoint(position));
}

void StreamBindings::SetRotation(int32_t entry, const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left. With the
    // parent at 90 degrees about y and 120 wanted about the same axis, the local rotation is 30.
    SetLocalRotation(entry, Quaternion::Inverse(ParentRotation(entry)) * rotation);
}

}  // namespace detail

void ThrowForeignHandle() {
    throw std::invalid_argument("TransformStreamHandle used with a stream it was not bound to");
}

TransformStreamHandle BindStreamTransform(Animator& animator, Transform& transform) {
    detail::StreamBindings& bindings = AnimationSystem::Instance().BindingsOf(animator);
    const int32_t binding = bindings.Bind(transform);
    if (binding < 0) {
        throw std::invalid_argument("BindStreamTransform: " + transform.Name() + " is not below the animator of " +
                                    animator.Name());
    }
    // The stream id travels with the index, since the index alone would also fit another
    // animator's stream.
    return {binding, bindings.Id()};
}

}  // namespace engine
