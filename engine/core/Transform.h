#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the place in the hierarchy.
// Rect transforms of the UI layer derive from it and replace an object's plain transform.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Transform* Parent() const { return _parent; }
    // keepWorld: the world position, rotation and scale stay, the local ones change.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* Root() const;
    bool IsChildOf(const Transform* ancestor) const;

    int32_t ChildCount() const { return static_cast<int32_t>(_children.size()); }
    Transform* GetChild(int32_t index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // Direct child with that name, or a descendant at a "a/b" path; null when missing.
    Transform* Find(std::string_view path) const;

    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale as far as rotation and non-uniform scale allow.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& offset, bool relativeToSelf = true);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    // Turns forward toward the point, up as near `worldUp` as that allows; nothing when the point is
    // where the transform is.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());

    // Set by any change of this transform's values or parent, or of an ancestor's; cleared by whoever
    // reads it (SetHasChanged(false)). A new transform has changed.
    bool HasChanged() const;
    void SetHasChanged(bool changed);

protected:
    // A derived transform hears of hierarchy and value changes to keep its own state.
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    void DetachFromParent();
    void AttachTo(Transform* parent, int32_t index);
    // Moves hierarchy and values to a replacement transform on the same object.
    void HandOverTo(Transform& replacement);

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
    // Ticks of one process-wide change clock (main thread only): when this transform last changed,
    // and when its flag was last cleared. An ancestor's change counts when it is newer than the clear,
    // so a change costs one store however many descendants it moves.
    uint64_t _changedAt = 0;
    uint64_t _clearedAt = 0;
    void MarkChanged();
};

}  // namespace engine
