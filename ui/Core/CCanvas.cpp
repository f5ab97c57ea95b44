#include "ui/Core/CCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/core/Application.h"
#include "ui/Util/RectSize.h"
#include "ui/Util/VeskUIUtil.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

// Inside this squared length a limit counts as none.
constexpr float kNoLimit = 1e-10f;
// Speeds up to this count as rest for the scroll bars.
constexpr float kRestSpeed = 0.01f;
constexpr float kFadeStep = 0.03f;

// A drag of `delta` on an axis at normalized `position` pulls towards a limit (low, high) it has
// reached: a positive delta shows what lies before (towards low), a negative one what lies after.
bool PullsPastLimit(float delta, float position, const Vector2& limit) {
    if (limit.SqrMagnitude() < kNoLimit) return false;
    return (delta > 0 && position <= limit.x) || (delta < 0 && position >= limit.y);
}

void DeactivateAndDestroy(engine::Transform* child) {
    engine::GameObject* go = child->GetGameObject();
    go->SetActive(false);
    engine::Object::Destroy(go);
}

}  // namespace

void CCanvas::Clear() {
    RectTransform* content = Content();
    if (!content) return;
    const std::vector<engine::Transform*> children = content->Children();
    for (engine::Transform* child : children) DeactivateAndDestroy(child);
    ContentChanged(false);
}

void CCanvas::ClearTopChild(bool needResetContent) {
    RectTransform* content = Content();
    if (!content || content->ChildCount() == 0) return;
    DeactivateAndDestroy(content->GetChild(0));
    if (needResetContent) ContentChanged(false);
}

Vector2 CCanvas::ClampPosition(const Vector2& pos) {
    const engine::Bounds bounds = GetBounds();
    const RectTransform* view = ViewRect();
    const Vector2 viewSize = view ? ::VeskUI::RectSize(*view) : Vector2();
    // Absolute: a content smaller than the view still moves within the difference.
    const float xRange = std::fabs(viewSize.x - bounds.extents.x * 2);
    const float yRange = std::fabs(viewSize.y - bounds.extents.y * 2);
    return {engine::Mathf::Clamp(pos.x, -xRange, 0.0f), engine::Mathf::Clamp(pos.y, 0.0f, yRange)};
}

bool CCanvas::IsTop() const { return VerticalNormalizedPosition() >= 1; }
bool CCanvas::IsBottom() const { return VerticalNormalizedPosition() <= 0; }
bool CCanvas::IsLeft() const { return HorizontalNormalizedPosition() <= 0; }
bool CCanvas::IsRight() const { return HorizontalNormalizedPosition() >= 1; }

void CCanvas::ScrollToLeft(bool anim, CallBack callback) { ScrollToEnd(0, 0, anim, std::move(callback)); }
void CCanvas::ScrollToRight(bool anim, CallBack callback) { ScrollToEnd(0, 1, anim, std::move(callback)); }
void CCanvas::ScrollToTop(bool anim, CallBack callback) { ScrollToEnd(1, 1, anim, std::move(callback)); }
void CCanvas::ScrollToBottom(bool anim, CallBack callback) { ScrollToEnd(1, 0, anim, std::move(callback)); }

void CCanvas::Scroll(const Vector2& delta, bool anim, CallBack callback) {
    StopMovement();
    const RectTransform* content = Content();
    const Vector2 from = content ? content->AnchoredPosition() : Vector2();
    MoveContent(from - delta, anim, std::move(callback));
}

void CCanvas::ScrollTo(const Vector2& newPos, bool anim, CallBack callback) {
    StopMovement();
    MoveContent(newPos, anim, std::move(callback));
}

void CCanvas::OnPositionBound(bool isEnter) {
    if (const BoundCallBack callback = _onPositionBound) callback(isEnter);
}

void CCanvas::ScrollToEnd(int axis, float value, bool anim, CallBack callback) {
    StopMovement();
    RectTransform* content = Content();
    if (anim && content) {
        const engine::Ref<CCanvas> self(this);
        auto tween = engine::Tweens::To(
            [self, axis] {
                const CCanvas* canvas = self.Get();
                if (!canvas) return 0.0f;
                return axis == 0 ? canvas->HorizontalNormalizedPosition() : canvas->VerticalNormalizedPosition();
            },
            [self, axis](float position) {
                CCanvas* canvas = self.Get();
                if (!canvas) return;
                if (axis == 0) {
                    canvas->SetHorizontalNormalizedPosition(position);
                } else {
                    canvas->SetVerticalNormalizedPosition(position);
                }
            },
            value, easeTime);
        Configure(*tween, std::move(callback));
        return;
    }
    if (axis == 0) {
        SetHorizontalNormalizedPosition(value);
    } else {
        SetVerticalNormalizedPosition(value);
    }
    if (callback) callback();
}

void CCanvas::MoveContent(Vector2 target, bool anim, CallBack callback) {
    RectTransform* content = Content();
    if (GetMovementType() != MovementType::Unrestricted) target = ClampPosition(target);
    if (anim && content) {
        Configure(*engine::Tweens::AnchoredPosition(*content, target, easeTime), std::move(callback));
        return;
    }
    if (content) content->SetAnchoredPosition(target);
    if (callback) callback();
}

void CCanvas::Configure(engine::Tween& tween, CallBack callback) const {
    // On the content, whatever the tween moves: stopping the movement kills the content's tweens.
    tween.SetTarget(Content());
    if (ease != engine::Ease::Unset) tween.SetEase(ease);
    if (callback) tween.OnComplete(std::move(callback));
}

void CCanvas::StopMovement() {
    CContainer::StopMovement();
    if (RectTransform* content = Content()) engine::Tweens::Kill(content, false);
}

void CCanvas::OnDrag(engine::PointerEventData& eventData) {
    if (Horizontal() && PullsPastLimit(eventData.delta.x, HorizontalNormalizedPosition(), horizontalLimit)) return;
    if (Vertical() && PullsPastLimit(eventData.delta.y, VerticalNormalizedPosition(), verticalLimit)) return;
    CContainer::OnDrag(eventData);
    if (const DragCallBack callback = _onDragCallBack) callback(engine::reflect::ScriptValue());
}

void CCanvas::LateUpdate() {
    CContainer::LateUpdate();
    if (!engine::Application::IsPlaying() || !autoAlphaScrollBar) return;
    engine::Scrollbar* bars[] = {HorizontalScrollbar(), VerticalScrollbar()};
    if (!bars[0] && !bars[1]) return;
    // Either way along an axis counts as moving.
    const Vector2& velocity = Velocity();
    if (std::fabs(velocity.x) > kRestSpeed || std::fabs(velocity.y) > kRestSpeed) {
        _tempAlpha = 1;
    } else {
        _tempAlpha = std::max(0.0f, _tempAlpha - kFadeStep);
    }
    for (engine::Scrollbar* bar : bars) {
        if (bar) VeskUIUtil::SetGroupAlpha(bar->GetGameObject(), _tempAlpha);
    }
}

void CCanvas::OnValueChanged(const Vector2& value) {
    CContainer::OnValueChanged(value);
    if (!engine::Application::IsPlaying()) return;
    if (const PositionCallBack callback = _onPositionChange) callback(value);
    const float h = engine::Mathf::Clamp01(value.x);
    const float v = engine::Mathf::Clamp01(value.y);
    if (Horizontal() && h != _hPreValue) {
        CheckBound(h, _hPreValue);
        _hPreValue = h;
    }
    if (Vertical() && v != _vPreValue) {
        CheckBound(v, _vPreValue);
        _vPreValue = v;
    }
}

void CCanvas::CheckBound(float value, float previous) {
    if ((value <= 0 && previous > 0) || (value >= 1 && previous < 1)) {
        OnPositionBound(true);
    } else if ((value > 0 && previous <= 0) || (value < 1 && previous >= 1)) {
        OnPositionBound(false);
    }
}

void CCanvas::OnDestroy() {
    CContainer::OnDestroy();
    StopMovement();
    _onPositionChange = nullptr;
    _onPositionBound = nullptr;
}
