#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// A scroll view whose content is anchored at its top left and sized from what it holds: the
// bounds of the content's subtree, cached until the content changes, and recomputed at most once
// a frame however many children came and went. Lists derive from it (through CCanvas) and replace
// the bounds with their own arithmetic.
//
// Content coordinates start at the content's top left, x to the right and y upwards, so children
// below the top sit at negative y.
class CContainer : public engine::ScrollRect {
public:
    // The viewport's mask: its rect is the visible size the content starts from. Without one the
    // scroll view's view rect stands in.
    engine::Ref<engine::Mask> mask;

    // The scroll view's value-changed event stays reachable beside the handler below.
    using engine::ScrollRect::OnValueChanged;

    // The rect is the content or lies below it.
    bool Contains(const engine::Transform* trans) const;
    // The content's direct children.
    int NumberChildren() const;

    // Own rect, cached on first use.
    engine::RectTransform* SelfTransform();
    // Own rect's size. The setters write nothing for a change below 1e-10 (squared); otherwise
    // width, then height, with the current anchors, and then OnDimensionsChange().
    float Width();
    void SetWidth(float value);
    float Height();
    void SetHeight(float value);
    engine::Vector2 Size();
    void SetSize(const engine::Vector2& value);

    // One callback, run after each content resize; adding replaces it.
    void AddContentChange(std::function<void()> callback) { _onContentChange = std::move(callback); }
    void RemoveContentChange() { _onContentChange = nullptr; }

    // Virtual operations, in this order, for the lists to override.

    // Puts the object's rect under the content at `pos` (nothing for an object without one).
    virtual void AddChild(engine::GameObject* go, const engine::Vector2& pos);
    // Under the content, anchored at the content's pivot, at anchored position `pos`, unit scale,
    // no rotation; then ContentChanged(false).
    virtual void AddChild(engine::RectTransform* trans, const engine::Vector2& pos);
    // Destroys a rect below the content (at once in editor mode, else deactivated now and
    // destroyed at the end of the frame), then ContentChanged(false); a rect elsewhere is left
    // alone.
    virtual void RemoveChild(engine::RectTransform* trans);
    // Marks the bounds stale: OnContentChange() runs now with `updateNow`, else next frame.
    virtual void ContentChanged(bool updateNow);
    // Set-up, when the component wakes while the game runs: the content anchored and pivoted at
    // its parent's top left, at zero, the mask's size.
    virtual void OnInit();
    // Each value change of the scroll view while enabled; nothing here.
    virtual void OnValueChanged(const engine::Vector2& value);
    // Each frame while the game runs: resizes the content when its bounds are stale.
    virtual void OnUpdate();
    // The content's bounds in its own space, cached: stale bounds are measured again, over the
    // content first sized back to the mask, so the content's own last size does not count.
    virtual engine::Bounds GetBounds();
    // Sizes the content to twice the bounds' extents, clears the stale mark, then calls the
    // content-change callback.
    virtual void OnContentChange();
    // After the own size changed through the setters; nothing here.
    virtual void OnDimensionsChange();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void NotifyValueChanged(const engine::Vector2& normalizedPosition) override;
    // The size the content starts from: the mask's rect, else the view rect.
    engine::Vector2 MaskSize() const;
    // Ends a content change: clears the stale mark, then calls the content-change callback.
    void ContentChangeDone();

    engine::Bounds mBounds;
    bool contentChanged = true;

private:
    engine::Ref<engine::RectTransform> _selfTransform;
    std::function<void()> _onContentChange;
};
