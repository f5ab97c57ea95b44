/*
 * Plays a list of authored tween nodes on one object, each with its own delay, easing, loops and
 * follow-on behaviours. PlayTween starts a node at once or leaves a timeout for it, PlayNode
 * builds and sets up the tween, and completion starts the follow-ons. InitArgs is a separate step
 * that puts the object into its starting state, and PlayTween does not call it. The waiting
 * timeout keys are the shared state: a delayed node plays only while its key is still listed.
 * Deferred callbacks hold a reference and an index, and check both before use.
 */
#include "effects/Scene/TweenBehaviour.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/anim/TweenManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/LoopManager.h"
#include "ui/Util/VeskUIUtil.h"

namespace {

using engine::RectTransform;
using engine::Transform;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

// Returned and not thrown here, so that the throw stands at the call and visibly ends the switch
// there.
std::out_of_range Unsupported(const TweenNode& node) {
    return std::out_of_range("TweenFunc: kind " + std::to_string(static_cast<int32_t>(node.TweenFunc)) +
                             " is not supported here");
}

// An angle's offset from `to`, within (-180, 180]: rotations take the short way round.
float NearestTurn(float from, float to) {
    // fmod keeps the sign of the difference, so both ends need folding. From 350 to 10 the
    // difference 340 becomes -20 and the result is -10, a 20 degree turn up to 10. From 10 to 350
    // it goes from -340 to 20 and the result is 370, a 20 degree turn down.
    float d = std::fmod(from - to, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return to + d;
}

// Tweens of one axis of a vector value, the other axes as they are at each step.
template <class T, class V, class Get, class Set>
std::shared_ptr<engine::ValueTween<float>> AxisTween(T& object, int axis, float end, float duration, Get get, Set set) {
    return Tweens::Targeted(
        object, end, duration, [get, axis](const T& o) { return get(o)[axis]; },
        [get, set, axis](T& o, float value) {
            // The vector is read afresh at each step and only one element is replaced, so an x
            // tween and a y tween can run on the same object without undoing each other.
            V v = get(o);
            v[axis] = value;
            set(o, v);
        });
}

constexpr auto kLocalPosition = [](const Transform& t) { return t.LocalPosition(); };
constexpr auto kSetLocalPosition = [](Transform& t, Vector3 v) { t.SetLocalPosition(v); };
constexpr auto kLocalScale = [](const Transform& t) { return t.LocalScale(); };
constexpr auto kSetLocalScale = [](Transform& t, Vector3 v) { t.SetLocalScale(v); };
constexpr auto kAnchored = [](const RectTransform& r) { return r.AnchoredPosition(); };
constexpr auto kSetAnchored = [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); };

}  // namespace

template <class F>
void TweenBehaviour::Guarded(const TweenNode& node, const char* what, F&& step) {
    // One failing node is logged and the loop over the others goes on. Only exceptions derived
    // from std::exception are caught.
    try {
        step();
    } catch (const std::exception& e) {
        engine::Console::Error("TweenBehaviour " + Name() + ": " + what + " of node \"" + node.NodeName + "\" (kind " +
                               std::to_string(static_cast<int32_t>(node.TweenFunc)) + ") failed: " + e.what());
    }
}

void TweenBehaviour::PlayTween(float timeScale) {
    // The scale multiplies times, so 2 makes everything take twice as long. A waiting node has its
    // delay fixed when scheduled but reads this field when it fires, so a later PlayTween with
    // another scale changes that node's duration.
    _timeScale = timeScale;
    for (size_t i = 0; i < TweenNodes.size(); ++i) {
        const TweenNode& node = TweenNodes[i];
        if (node.Delay <= 0) {
            PlayNode(i);
            continue;
        }
        // The step finds its behaviour again when it fires: it may be gone, or stopped meanwhile
        // (its key then no longer waits, which also covers a stop inside the tick that fires it).
        auto key = std::make_shared<int32_t>(0);
        *key = Qy::LoopManager::SetTimeout(
            [self = engine::Ref<TweenBehaviour>(this), key, i] {
                // The key sits in a shared cell because SetTimeout returns it only after this
                // callback has been built.
                TweenBehaviour* behaviour = self.Get();
                if (!behaviour) return;
                auto& waiting = behaviour->_waiting;
                const auto at = std::find(waiting.begin(), waiting.end(), *key);
                if (at == waiting.end()) return;
                // Removed before the node plays, so the list holds only timeouts that have not
                // fired yet.
                waiting.erase(at);
                // The list may have become shorter during the delay, hence the index check.
                if (i < behaviour->TweenNodes.size()) behaviour->PlayNode(i);
            },
            node.Delay * timeScale, {}, "TweenBehaviour.PlayTween");
        _waiting.push_back(*key);
    }
}

void TweenBehaviour::StopTween() {
    // Waiting nodes are cancelled as well as running tweens, or a delayed one would start after
    // the stop. Other behaviours already started as follow-ons keep their own waiting steps.
    for (const int32_t key : _waiting) Qy::LoopManager::ClearTimeout(key);
    _waiting.clear();
    Tweens::Kill(GetTransform());
    // Colour tweens target the graphic and not the transform, so they need a kill of their own.
    if (auto* graphic = GetGameObject()->GetComponent<engine::Graphic>()) Tweens::Kill(graphic);
}

void TweenBehaviour::OnDestroy() {
    for (const int32_t key : _waiting) Qy::LoopManager::ClearTimeout(key);
    _waiting.clear();
}

void TweenBehaviour::InitArgs() {
    for (const TweenNode& node : TweenNodes) {
        // Nodes are applied in list order, so when two set the same property the later one wins. A
        // failing node does not keep the rest from being initialised.
        if (node.IsInitArgs) Guarded(node, "initialising", [&] { InitNode(node); });
    }
}

void TweenBehaviour::PlayNode(size_t index) {
    const TweenNode& node = TweenNodes[index];
    Guarded(node, "playing", [&] {
        // A Time of 0.3 with a scale of 2 runs for 0.6.
        const std::shared_ptr<engine::Tween> tween = StartTween(node, node.Time * _timeScale);
        // Null means the object lacks the rect transform or graphic the kind needs. The node is
        // skipped without an error, and its follow-ons do not start either.
        if (!tween) return;
        if (node.UseCurveEase) {
            tween->SetEase(node.EaseCurve);
        } else {
            tween->SetEase(node.EaseType);
        }
        // An authored count of 0 leaves the tween's own loop setting alone.
        if (node.LoopTimes != 0) tween->SetLoops(node.LoopTimes, node.LoopType);
        tween->SetRelative(node.IsRelative);
        if (node.CompleteBehaviours.empty()) return;
        // The index is captured and not the node reference, which would dangle if the node list
        // were changed while the tween runs.
        tween->OnComplete([self = engine::Ref<TweenBehaviour>(this), index] {
            TweenBehaviour* behaviour = self.Get();
            if (!behaviour || index >= behaviour->TweenNodes.size()) return;
            // A copy: a follow-on may be this behaviour, and playing it must not pull the list away.
            const std::vector<engine::Ref<TweenBehaviour>> next = behaviour->TweenNodes[index].CompleteBehaviours;
            for (const engine::Ref<TweenBehaviour>& follow : next) {
                // The follow-on plays its whole node list with the scale this behaviour has at
                // that moment. A behaviour that lists itself therefore starts over on each
                // completion.
                if (TweenBehaviour* b = follow.Get()) b->PlayTween(behaviour->_timeScale);
            }
        });
    });
}

std::shared_ptr<engine::Tween> TweenBehaviour::StartTween(const TweenNode& node, float duration) {
    Transform& t = *GetTransform();
    auto* rect = dynamic_cast<RectTransform*>(&t);
    const TweenArguments& a = node.Args;
    switch (node.TweenFunc) {
        case TweenFunc::DoScale:
            return Tweens::LocalScale(t, a.Vec3, duration);
        case TweenFunc::DoMove:
            return Tweens::Targeted(t, a.Vec3, duration, kLocalPosition, kSetLocalPosition);
        case TweenFunc::DoFade:
            // A fade replaces the one running on the group, so a replay does not fight the last.
            return VeskUIUtil::TweenFade(GetGameObject(), a.Fval, duration, true);
        case TweenFunc::DoRotate: {
            const bool relative = node.IsRelative;
            const Vector3 end = a.Vec3;
            return Tweens::Targeted(
                t, end, duration,
                [relative, end](const Transform& o) {
                    const Vector3 e = o.LocalEulerAngles();
                    // A relative end is an offset and not an angle to reach, so there is no short
                    // way to pick and the current angles serve as the start.
                    if (relative) return e;
                    // The start is shifted by whole turns and the end stays as authored. An
                    // absolute turn from 0 to 360 thus starts at 360 and shows no motion; a full
                    // spin has to be relative.
                    return Vector3(NearestTurn(e.x, end.x), NearestTurn(e.y, end.y), NearestTurn(e.z, end.z));
                },
                [](Transform& o, Vector3 v) { o.SetLocalEulerAngles(v); });
        }
        case TweenFunc::DoAnchorPos:
            if (!rect) return nullptr;
            // Only x and y of the authored vector are used.
            return Tweens::AnchoredPosition(*rect, Vector2(a.Vec3.x, a.Vec3.y), duration);
        case TweenFunc::DoWidth:
            return rect ? VeskUIUtil::TweenWidth(rect, a.Fval, duration) : nullptr;
        case TweenFunc::DoHeight:
            return rect ? VeskUIUtil::TweenHeight(rect, a.Fval, duration) : nullptr;
        case TweenFunc::DoScaleX:
            return AxisTween<Transform, Vector3>(t, 0, a.Fval, duration, kLocalScale, kSetLocalScale);
        case TweenFunc::DoScaleY:
            return Tweens::LocalScaleY(t, a.Fval, duration);
        case TweenFunc::DoMoveX:
            return AxisTween<Transform, Vector3>(t, 0, a.Fval, duration, kLocalPosition, kSetLocalPosition);
        case TweenFunc::DoMoveY:
            return AxisTween<Transform, Vector3>(t, 1, a.Fval, duration, kLocalPosition, kSetLocalPosition);
        case TweenFunc::DoAnchorPosX:
            if (!rect) return nullptr;
            return AxisTween<RectTransform, Vector2>(*rect, 0, a.Fval, duration, kAnchored, kSetAnchored);
        case TweenFunc::DoAnchorPosY:
            if (!rect) return nullptr;
            return AxisTween<RectTransform, Vector2>(*rect, 1, a.Fval, duration, kAnchored, kSetAnchored);
        case TweenFunc::DoColor: {
            auto* graphic = GetGameObject()->GetComponent<engine::Graphic>();
            return graphic ? Tweens::GraphicColor(*graphic, a.Color, duration) : nullptr;
        }
        case TweenFunc::DoWorldMove:
            return Tweens::Targeted(
                t, a.Vec3, duration, [](const Transform& o) { return o.Position(); },
                [](Transform& o, Vector3 v) { o.SetPosition(v); });
        default:
            // The skeleton, effect and audio kinds, 14 to 18, arrive here. PlayNode runs this
            // inside Guarded, so the throw becomes a logged error and the other nodes still play.
            throw Unsupported(node);
    }
}

void TweenBehaviour::InitNode(const TweenNode& node) {
    Transform& t = *GetTransform();
    auto* rect = dynamic_cast<RectTransform*>(&t);
    const TweenArguments& a = node.InitArgs;
    // Scale and position are read up front for the single-axis kinds, which must write a whole
    // vector back.
    const Vector3 scale = t.LocalScale();
    const Vector3 position = t.LocalPosition();
    switch (node.TweenFunc) {
        case TweenFunc::DoScale:
            t.SetLocalScale(a.Vec3);
            return;
        case TweenFunc::DoMove:
            t.SetLocalPosition(a.Vec3);
            return;
        case TweenFunc::DoFade:
            VeskUIUtil::SetGroupAlpha(GetGameObject(), a.Fval);
            return;
        case TweenFunc::DoRotate:
            t.SetLocalEulerAngles(a.Vec3);
            return;
        case TweenFunc::DoAnchorPos:
            if (rect) rect->SetAnchoredPosition(Vector2(a.Vec3.x, a.Vec3.y));
            return;
        case TweenFunc::DoWidth:
            if (rect) VeskUIUtil::SetWidth(rect, a.Fval);
            return;
        case TweenFunc::DoHeight:
            if (rect) VeskUIUtil::SetHeight(rect, a.Fval);
            return;
        // One axis of the scale: the others, z included, stay (a z of 0 would flatten the object
        // for good).
        case TweenFunc::DoScaleX:
            t.SetLocalScale(Vector3(a.Fval, scale.y, scale.z));
            return;
        case TweenFunc::DoScaleY:
            t.SetLocalScale(Vector3(scale.x, a.Fval, scale.z));
            return;
        // One axis of the position, z to 0 as authored trees expect of a UI object.
        case TweenFunc::DoMoveX:
            // With the object at (3,4,7) and an Fval of 10 the result is (10,4,0). The matching
            // tween in StartTween differs: it keeps whatever z the object has at each step.
            t.SetLocalPosition(Vector3(a.Fval, position.y, 0));
            return;
        case TweenFunc::DoMoveY:
            t.SetLocalPosition(Vector3(position.x, a.Fval, 0));
            return;
        case TweenFunc::DoAnchorPosX:
            // The other anchored axis is read back and written unchanged.
            if (rect) rect->SetAnchoredPosition(Vector2(a.Fval, rect->AnchoredPosition().y));
            return;
        case TweenFunc::DoAnchorPosY:
            if (rect) rect->SetAnchoredPosition(Vector2(rect->AnchoredPosition().x, a.Fval));
            return;
        case TweenFunc::DoColor:
            if (auto* graphic = GetGameObject()->GetComponent<engine::Graphic>()) graphic->SetColor(a.Color);
            return;
        case TweenFunc::DoWorldMove:
            t.SetPosition(a.Vec3);
            return;
        case TweenFunc::DoSkeletonAnimation:
        // These two kinds have nothing to set beforehand and are passed over quietly, although
        // playing them is reported as unsupported.
        case TweenFunc::DoSkeletonTimeScale:
            return;
        default:
            // Only kinds 14 to 16 and numbers outside the enum get this far. InitArgs logs the
            // error and moves on to the next node.
            throw Unsupported(node);
    }
}
