/*
 * Keeps a scroll view's content as large as the children it holds. Adding or removing a child sets
 * a stale mark; the next frame's OnUpdate() sees it and runs OnContentChange(), which measures
 * through GetBounds(), resizes the content and ends in ContentChangeDone(). The mark has to stay
 * set until the measuring is over, because GetBounds() answers from its cache once it is clear.
 */
#include "ui/Core/CContainer.h"

#include "engine/core/Application.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Util/RectSize.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

// The content is anchored and pivoted at its parent's top left.
constexpr Vector2 kTopLeft{0, 1};

}  // namespace

bool CContainer::Contains(const engine::Transform* trans) const {
    const RectTransform* content = Content();
    return trans && content && trans->IsChildOf(content);
}

int CContainer::NumberChildren() const {
    const RectTransform* content = Content();
    return content ? content->ChildCount() : 0;
}

RectTransform* CContainer::SelfTransform() {
    if (!_selfTransform) _selfTransform = GetRectTransform();
    return _selfTransform.Get();
}

Vector2 CContainer::Size() {
    RectTransform* self = SelfTransform();
    return self ? ::VeskUI::RectSize(*self) : Vector2();
}

void CContainer::SetSize(const Vector2& value) {
    RectTransform* self = SelfTransform();
    // OnDimensionsChange() runs when SetRectSize() reports a change, so setting the present size
    // again is silent.
    if (self && ::VeskUI::SetRectSize(*self, value)) OnDimensionsChange();
}

float CContainer::Width() { return Size().x; }
// Each one-sided setter reads the other side back: SetWidth(200) on a 100 by 50 rect becomes
// SetSize({200, 50}).
void CContainer::SetWidth(float value) { SetSize({value, Height()}); }
float CContainer::Height() { return Size().y; }
void CContainer::SetHeight(float value) { SetSize({Width(), value}); }

Vector2 CContainer::MaskSize() const {
    const RectTransform* visible = mask ? mask->GetRectTransform() : ViewRect();
    return visible ? ::VeskUI::RectSize(*visible) : Vector2();
}

void CContainer::AddChild(engine::GameObject* go, const Vector2& pos) {
    if (!go) return;
    if (auto* rect = dynamic_cast<RectTransform*>(go->GetTransform())) AddChild(rect, pos);
}

void CContainer::AddChild(RectTransform* trans, const Vector2& pos) {
    RectTransform* content = Content();
    if (!trans || !content) return;
    trans->SetParent(content, false);
    // Both anchors on one point keep the child from stretching with the content. With the pivot
    // OnInit() sets, `pos` {10, -20} puts the child's pivot 10 right of and 20 below the content's
    // top left.
    trans->SetAnchorMin(content->Pivot());
    trans->SetAnchorMax(content->Pivot());
    trans->SetAnchoredPosition(pos);
    trans->SetLocalScale(engine::Vector3::One());
    trans->SetLocalRotation(engine::Quaternion::Identity());
    ContentChanged(false);
}

void CContainer::RemoveChild(RectTransform* trans) {
    RectTransform* content = Content();
    // Contains() also accepts the content itself, hence the separate test that keeps the content
    // from being destroyed.
    if (!trans || trans == content || !Contains(trans)) return;
    engine::GameObject* go = trans->GetGameObject();
    if (VeskUIAgent::IsEditorMode) {
        engine::Object::DestroyImmediate(go);
    } else {
        // Out of the bounds at once: the resize may run before the end of the frame.
        go->SetActive(false);
        engine::Object::Destroy(go);
    }
    ContentChanged(false);
}

void CContainer::ContentChanged(bool updateNow) {
    contentChanged = true;
    if (updateNow) OnContentChange();
}

void CContainer::OnInit() {
    RectTransform* content = Content();
    if (!content) return;
    // Anchors and pivot come first, as the anchored position is measured between them; zero then
    // makes the two corners meet.
    content->SetAnchorMin(kTopLeft);
    content->SetAnchorMax(kTopLeft);
    content->SetPivot(kTopLeft);
    content->SetAnchoredPosition(Vector2::Zero());
    ::VeskUI::SetRectSize(*content, MaskSize());
}

void CContainer::OnValueChanged(const Vector2&) {}

void CContainer::OnUpdate() {
    // The mark starts out true, so the first frame sizes the content even if no child was added.
    if (contentChanged) OnContentChange();
}

engine::Bounds CContainer::GetBounds() {
    RectTransform* content = Content();
    // The mark is not cleared here: until ContentChangeDone() runs, each call measures again.
    if (!contentChanged || !content) return mBounds;
    // Measured from the mask's size, so a content that shrank does not keep its last size.
    ::VeskUI::SetRectSize(*content, MaskSize());
    mBounds = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*content);
    return mBounds;
}

void CContainer::OnContentChange() {
    // Extents are half sizes: {150, 400} gives a content of 300 by 800.
    const engine::Bounds bounds = GetBounds();
    if (RectTransform* content = Content()) {
        ::VeskUI::SetRectSize(*content, {bounds.extents.x * 2, bounds.extents.y * 2});
    }
    ContentChangeDone();
}

void CContainer::ContentChangeDone() {
    // Cleared ahead of the callback, so a child added inside it marks the content stale again and
    // is measured next frame.
    contentChanged = false;
    // A copy: the callback may replace itself.
    if (const std::function<void()> callback = _onContentChange) callback();
}

void CContainer::OnDimensionsChange() {}

void CContainer::Awake() {
    engine::ScrollRect::Awake();
    if (engine::Application::IsPlaying()) OnInit();
}

void CContainer::Update() {
    if (engine::Application::IsPlaying()) OnUpdate();
}

void CContainer::OnDestroy() {
    engine::ScrollRect::OnDestroy();
    mask = nullptr;
    _selfTransform = nullptr;
    // Lets go of whatever the callback captured.
    _onContentChange = nullptr;
}

void CContainer::NotifyValueChanged(const Vector2& normalizedPosition) {
    // The container hears each change ahead of the listeners added after it woke.
    if (IsActive()) OnValueChanged(normalizedPosition);
    // Passed on even while inactive; the test above holds back the container's own handler alone.
    engine::ScrollRect::NotifyValueChanged(normalizedPosition);
}
