#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// What a component tells the layout pass about the size it wants. Values below 0 mean "no
// opinion". Inputs are calculated children first; the getters are read afterwards.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return 0; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    virtual float FlexibleHeight() const { return -1; }
    // Among the elements on one object, the highest priority with an opinion wins.
    virtual int32_t LayoutPriority() const { return 0; }
};

// Sets sizes: parents before children, the horizontal axis for the whole tree before the vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// A controller of its own rectangle (a content-size fitter); runs before the object's groups.
class ILayoutSelfController : public ILayoutController {};
// A controller of its children's rectangles. A change below a group relayouts from the group.
class ILayoutGroup : public ILayoutController {};
// An element that layout groups leave out.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

struct LayoutUtility {
    // The winning value of the enabled elements on the rect's object (Preferred is at least Min).
    static float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
    static float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, RectTransform::Axis::Horizontal); }
    static float GetPreferredWidth(const RectTransform& rect) {
        return GetPreferredSize(rect, RectTransform::Axis::Horizontal);
    }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, RectTransform::Axis::Vertical); }
    static float GetPreferredHeight(const RectTransform& rect) {
        return GetPreferredSize(rect, RectTransform::Axis::Vertical);
    }
};

// Layout passes run in the UI rebuild phase for every rect marked since the last one.
struct LayoutRebuilder {
    // Queues the rect's layout root: the topmost ancestor reached through objects with layout groups.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Runs the layout pass for the rect's subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine
