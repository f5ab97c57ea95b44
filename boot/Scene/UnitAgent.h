#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

namespace engine {
class Animator;
class Renderer;
class Transform;
}  // namespace engine

// Sits on a unit's model: holds its renderers, animator and named attachment points for the
// scripts, and hands its enabling, collisions and trigger exits to script handlers. One handler
// per slot; an unset one ignores its event.
class UnitAgent : public engine::Component,
                  public engine::ICollisionHandler,
                  public engine::ITriggerHandler,
                  public engine::ICollisionHandler2D,
                  public engine::ITriggerHandler2D {
public:
    using OnCollisionEnter2DHandler = std::function<void(const engine::Collision2D& collision)>;
    using OnCollisionEnterHandler = std::function<void(const engine::Collision& collision)>;
    using OnTriggerExit2DHandler = std::function<void(engine::Collider2D* other)>;
    using OnTriggerExitHandler = std::function<void(engine::Collider* other)>;

    std::vector<engine::Ref<engine::Renderer>> renders;
    engine::Ref<engine::Animator> animator;

    // The attachment points, as the unit templates name them.
    engine::Ref<engine::Transform> Bip01, M_P_W_R, M_P_W_L, M_P_H, M_P_C, M_P_B, M_P_F_L, M_P_F_R, M_W_R, M_W_R_1,
        M_W_L, M_W_L_2, M_P_W, M_P_W_1, M_P_W_2, M_P_W_3, M_P_W_4, M_P_W_5, M_P_M, MOUNT_B_OTHER, M_P_M_1, M_P_M_2,
        M_P_M_3, M_P_M_4, M_P_M_5, M_P_M_6, M_P_M_7, M_P_M_8, M_P_M_9, M_P_M_10;

    // The last position asked for through SetLocalPosition or SetPosition.
    engine::Vector3 tem;
    std::function<void()> onEnableAction;

    void SetOnEnableCallBack(std::function<void()> action) { onEnableAction = std::move(action); }
    // Stores the position in `tem`; with isParent it moves the parent (nothing without one), else the object.
    void SetLocalPosition(float x, float y, float z, bool isParent);
    // The same in world space.
    void SetPosition(float x, float y, float z, bool isParent);

    void AddOnCollisionEnter2DHandler(OnCollisionEnter2DHandler handler) { _collisionEnter2D = std::move(handler); }
    void AddOnCollisionEnterHandler(OnCollisionEnterHandler handler) { _collisionEnter = std::move(handler); }
    void AddOnTriggerExit2DHandler(OnTriggerExit2DHandler handler) { _triggerExit2D = std::move(handler); }
    void AddOnTriggerExitHandler(OnTriggerExitHandler handler) { _triggerExit = std::move(handler); }

    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Transform* Target(bool isParent) const;

    OnCollisionEnter2DHandler _collisionEnter2D;
    OnCollisionEnterHandler _collisionEnter;
    OnTriggerExit2DHandler _triggerExit2D;
    OnTriggerExitHandler _triggerExit;
};
