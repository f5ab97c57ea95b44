/*
 * Keeps objects in a tree by local position, rotation and scale, and works out world values on
 * demand by walking the parent links, so no world value is stored. World setters convert into the
 * parent's space and go through the local setters, which stamp a change tick before calling the
 * virtual hook. A parent lists its children and each child points back, so a move edits both
 * sides; a transform without a parent has its object in the engine's root list instead.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

uint64_t s_changeClock = 0;

// Divides per axis and gives 0 where the divisor is 0, so a flattened axis yields no infinity or
// NaN: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vector3 DivideSafe(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

Transform::Transform() { MarkChanged(); }
Transform::~Transform() = default;

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

// Starts at this transform itself, so it is true for `this`; SetParent relies on that to refuse an
// object as its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("Transform child out of bounds");
    return _children[static_cast<size_t>(index)];
}

// Takes one path part per round: "a/b" looks for "a" here, then "b" under it. The first child with
// the name wins and there is no going back, so a second "a" that holds the "b" is not tried. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->GetGameObject()->Name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Console::Error("SetParent: " + GetGameObject()->Name() + " cannot become a child of its own descendant");
        return;
    }
    // Moved out of a tree kept outside the scene, a template's objects would wake in the scene as what its copies
    // are made from.
    if (!GetGameObject()->InScene() && (!parent || parent->Root() != Root())) {
        // Moves within the same outside tree get past the check; leaving it for the root list or
        // another tree ends here with nothing changed.
        Console::Error("SetParent: " + GetGameObject()->Name() +
                       " belongs to a tree outside the scene and stays in it; Instantiate the tree instead");
        return;
    }
    // Read before detaching, since these getters follow _parent and would give other values under
    // the new one.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    AttachTo(parent, -1);
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent of lossy scale 2 becomes local 3. Written directly, as the
        // mark and the hooks below cover it.
        _localScale = parent ? DivideSafe(worldScale, parent->LossyScale()) : worldScale;
    }
    // Needed even when no value changed: the new ancestors' last changes may be older than this
    // transform's clear, and HasChanged would then miss the move.
    MarkChanged();
    GameObject* go = GetGameObject();
    if (parent && go->KeepAcrossScenes()) go->SetKeepAcrossScenes(false);
    OnParentChanged();
    OnTransformChanged();
    go->RefreshHierarchyActive();
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else if (Engine* engine = Engine::Current()) {
        // A parentless transform is dropped from the root list, if an engine is current.
        engine->UnregisterRoot(GetGameObject());
    }
}

// Links both sides but leaves an earlier parent's list alone, so DetachFromParent comes first. A
// negative or too large index appends.
void Transform::AttachTo(Transform* parent, int32_t index) {
    _parent = parent;
    if (parent) {
        auto& siblings = parent->_children;
        const auto at =
            index < 0 || index > static_cast<int32_t>(siblings.size()) ? siblings.end() : siblings.begin() + index;
        siblings.insert(at, this);
    } else {
        Engine::Instance().RegisterRoot(GetGameObject());
    }
}

// The replacement takes the same slot in the parent's list, so sibling order holds. For a root
// nothing needs swapping there, as the root list holds game objects, not transforms. Afterwards
// this transform has neither parent nor children.
void Transform::HandOverTo(Transform& replacement) {
    replacement._localPosition = _localPosition;
    replacement._localRotation = _localRotation;
    replacement._localScale = _localScale;
    replacement._children = std::move(_children);
    for (Transform* child : replacement._children) child->_parent = &replacement;
    replacement._parent = _parent;
    if (_parent) {
        std::replace(_parent->_children.begin(), _parent->_children.end(), this, &replacement);
    }
    _parent = nullptr;
    _children.clear();
}

int32_t Transform::GetSiblingIndex() const {
    if (!_parent) {
        const auto& roots = Engine::Instance().Roots();
        const auto it = std::find(roots.begin(), roots.end(), GetGameObject());
        // A root that is not in the engine's list reports 0, the same as the first one.
        return it == roots.end() ? 0 : static_cast<int32_t>(it - roots.begin());
    }
    const auto& siblings = _parent->_children;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int32_t>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int32_t index) {
    if (!_parent) {
        Engine::Instance().MoveRoot(GetGameObject(), index);
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the erase, so the index counts among the other siblings: with A, B, C, moving
    // A to 5 clamps to 2 and gives B, C, A.
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
    _parent->OnTransformChanged();
}

// ChildCount() is one past the last valid index, and the clamp in SetSiblingIndex brings it to the
// end.
void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->ChildCount() : 1 << 30); }

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkChanged();
    OnTransformChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized on every store, so rounding from repeated products, as in Rotate, does not build
    // up.
    _localRotation = rotation.Normalized();
    MarkChanged();
    OnTransformChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkChanged();
    OnTransformChanged();
}

// The local position is in the parent's space, so this transform's own rotation and scale play no
// part.
Vector3 Transform::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    Quaternion rotation = _localRotation;
    // Each ancestor multiplies from the left, giving root * ... * parent * local; quaternion
    // products do not commute.
    for (const Transform* t = _parent; t; t = t->_parent) rotation = t->_localRotation * rotation;
    return rotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World is parent * local, so local is the parent's inverse * world.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

// Multiplies the scales per axis and ignores rotation: under a parent scaled (2, 1, 1), a child
// turned 90 degrees about z still reports (2, 1, 1), though its y axis is the stretched one.
Vector3 Transform::LossyScale() const {
    Vector3 scale = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) scale = Vector3::Scale(scale, t->_localScale);
    return scale;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(const Vector3& point) const {
    Vector3 p = point;
    for (const Transform* t = this; t; t = t->_parent) {
        // Scale, then rotate, then move, one level at a time: with position (1, 0, 0), scale 2 and
        // no rotation, (3, 0, 0) becomes (7, 0, 0).
        p = t->_localRotation * Vector3::Scale(t->_localScale, p) + t->_localPosition;
    }
    return p;
}

// Recurses first so the outermost transform is undone first, then reverses the three steps: (7 -
// 1) / 2 is 3 again. An axis with scale 0 comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    return DivideSafe(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

// Rotation only, so scale does not alter the length; TransformVector applies scale too, and
// neither adds position.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    Vector3 v = vector;
    for (const Transform* t = this; t; t = t->_parent) v = t->_localRotation * Vector3::Scale(t->_localScale, v);
    return v;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformVector(vector) : vector;
    return DivideSafe(Quaternion::Inverse(_localRotation) * inParent, _localScale);
}

void Transform::Translate(const Vector3& offset, bool relativeToSelf) {
    // The offset is turned but not scaled, so moving by 1 covers one world unit even under a
    // scaled parent.
    SetPosition(Position() + (relativeToSelf ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeToSelf) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 forward = worldPosition - Position();
    // Compares the squared length, so targets nearer than 1e-5 units leave the rotation as it is.
    if (forward.SqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::MarkChanged() { _changedAt = ++s_changeClock; }

// One newer tick on the way up is enough: cleared at 7, with the parent moved at 8, this is true.
bool Transform::HasChanged() const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t->_changedAt > _clearedAt) return true;
    }
    return false;
}

void Transform::SetHasChanged(bool changed) {
    if (changed) {
        MarkChanged();
    } else {
        // Takes the clock without advancing it, so changes up to now stop counting and the next
        // one, at least one tick higher, shows. Only this transform's flag is cleared.
        _clearedAt = s_changeClock;
    }
}

}  // namespace engine
