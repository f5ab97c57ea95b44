/*
 * Registers the two event agents, with their handler types, in the reflection registry through
 * which the scripts reach them. Each class gets a builder that collects its fields and methods.
 * Methods that store a handler go through AddSlot, which registers two overloads under one name,
 * and the matching delegate type is then registered under its own dotted name, so that a script
 * can build the delegate and pass it to the second overload.
 */
#include "boot/Scene/EventAgentScriptTypes.h"

#include <utility>

#include "boot/Scene/AnimatorEventAgent.h"
#include "boot/Scene/UnitAgent.h"
#include "boot/Tools/ScriptDelegate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"

namespace Qy {

namespace {

// Each Add… takes a script function or the delegate type the scripts name for it.
template <class Builder, class Owner, class F>
void AddSlot(Builder& b, const char* name, void (Owner::*add)(F)) {
    // F is deduced from the member function's parameter, so it is the handler type itself: for
    // AddEnterHandler it is AnimatorEventAgentHandler. The first overload takes that function
    // directly; the second unwraps the delegate's `fn` and calls the same member, so both fill the
    // same slot. `add` is captured by value because the lambda is kept after this function has
    // returned.
    b.Method(name, add).Method(name, [add](Owner& o, const ScriptDelegate<F>& d) { (o.*add)(d.fn); });
}

}  // namespace

// The dotted delegate names and the member names given here are what scripts and templates look
// up, so renaming a C++ member must leave its string as it is.
void RegisterEventAgentScriptTypes(engine::reflect::Registry& r) {
    auto agent = r.Class<AnimatorEventAgent, engine::StateMachineBehaviour>("AnimatorEventAgent");
    agent
        // The out values come back as two results: local animator, agent = AnimatorEventAgent.GetAnimatorAndAgent(go).
        .StaticMethod("GetAnimatorAndAgent",
                      [](engine::GameObject* go) {
                          engine::Animator* animator = nullptr;
                          // Inside the lambda this pointer hides the builder of the same name
                          // outside. Nothing is captured, so the lambda does not depend on the
                          // builder's lifetime.
                          AnimatorEventAgent* agent = nullptr;
                          AnimatorEventAgent::GetAnimatorAndAgent(go, animator, agent);
                          return std::pair<engine::Animator*, AnimatorEventAgent*>(animator, agent);
                      })
        .Method("ClearHandler", &AnimatorEventAgent::ClearHandler)
        .Method("OnStateEnter", &AnimatorEventAgent::OnStateEnter)
        .Method("OnStateExit", &AnimatorEventAgent::OnStateExit)
        .Method("OnStateIK", &AnimatorEventAgent::OnStateIK);
    // AddSlot takes the builder by non-const reference, which is why it is kept in a named
    // variable instead of ending the chain above.
    AddSlot(agent, "AddEnterHandler", &AnimatorEventAgent::AddEnterHandler);
    AddSlot(agent, "AddExitHandler", &AnimatorEventAgent::AddExitHandler);
    RegisterScriptDelegate<AnimatorEventAgent::AnimatorEventAgentHandler>(
        r, "AnimatorEventAgent.AnimatorEventAgentHandler");
    // The references are set on the unit's template and read and written by the scripts.
    auto unit = r.Class<UnitAgent, engine::Component>("UnitAgent");
    // `onEnableAction` is not among the fields: scripts set it through SetOnEnableCallBack, which
    // has only the plain function form, with no delegate overload.
    unit.Field("renders", &UnitAgent::renders)
        .Field("animator", &UnitAgent::animator)
        .Field("Bip01", &UnitAgent::Bip01)
        .Field("M_P_W_R", &UnitAgent::M_P_W_R)
        .Field("M_P_W_L", &UnitAgent::M_P_W_L)
        .Field("M_P_H", &UnitAgent::M_P_H)
        .Field("M_P_C", &UnitAgent::M_P_C)
        .Field("M_P_B", &UnitAgent::M_P_B)
        .Field("M_P_F_L", &UnitAgent::M_P_F_L)
        .Field("M_P_F_R", &UnitAgent::M_P_F_R)
        .Field("M_W_R", &UnitAgent::M_W_R)
        .Field("M_W_R_1", &UnitAgent::M_W_R_1)
        .Field("M_W_L", &UnitAgent::M_W_L)
        .Field("M_W_L_2", &UnitAgent::M_W_L_2)
        .Field("M_P_W", &UnitAgent::M_P_W)
        .Field("M_P_W_1", &UnitAgent::M_P_W_1)
        .Field("M_P_W_2", &UnitAgent::M_P_W_2)
        .Field("M_P_W_3", &UnitAgent::M_P_W_3)
        .Field("M_P_W_4", &UnitAgent::M_P_W_4)
        .Field("M_P_W_5", &UnitAgent::M_P_W_5)
        .Field("M_P_M", &UnitAgent::M_P_M)
        .Field("MOUNT_B_OTHER", &UnitAgent::MOUNT_B_OTHER)
        .Field("M_P_M_1", &UnitAgent::M_P_M_1)
        .Field("M_P_M_2", &UnitAgent::M_P_M_2)
        .Field("M_P_M_3", &UnitAgent::M_P_M_3)
        .Field("M_P_M_4", &UnitAgent::M_P_M_4)
        .Field("M_P_M_5", &UnitAgent::M_P_M_5)
        .Field("M_P_M_6", &UnitAgent::M_P_M_6)
        .Field("M_P_M_7", &UnitAgent::M_P_M_7)
        .Field("M_P_M_8", &UnitAgent::M_P_M_8)
        .Field("M_P_M_9", &UnitAgent::M_P_M_9)
        .Field("M_P_M_10", &UnitAgent::M_P_M_10)
        .Field("tem", &UnitAgent::tem)
        .Method("SetOnEnableCallBack", &UnitAgent::SetOnEnableCallBack)
        .Method("SetLocalPosition", &UnitAgent::SetLocalPosition)
        .Method("SetPosition", &UnitAgent::SetPosition);
    AddSlot(unit, "AddOnCollisionEnter2DHandler", &UnitAgent::AddOnCollisionEnter2DHandler);
    AddSlot(unit, "AddOnCollisionEnterHandler", &UnitAgent::AddOnCollisionEnterHandler);
    AddSlot(unit, "AddOnTriggerExit2DHandler", &UnitAgent::AddOnTriggerExit2DHandler);
    AddSlot(unit, "AddOnTriggerExitHandler", &UnitAgent::AddOnTriggerExitHandler);
    // One registration for each handler type used by the four slots above; a new slot needs both
    // its AddSlot line and its delegate type here.
    RegisterScriptDelegate<UnitAgent::OnCollisionEnter2DHandler>(r, "UnitAgent.OnCollisionEnter2DHandler");
    RegisterScriptDelegate<UnitAgent::OnCollisionEnterHandler>(r, "UnitAgent.OnCollisionEnterHandler");
    RegisterScriptDelegate<UnitAgent::OnTriggerExit2DHandler>(r, "UnitAgent.OnTriggerExit2DHandler");
    RegisterScriptDelegate<UnitAgent::OnTriggerExitHandler>(r, "UnitAgent.OnTriggerExitHandler");
}

}  // namespace Qy
