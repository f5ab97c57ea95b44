#pragma once

namespace engine {

class RenderTexture;

// What a component hears of a camera's render. Components on the camera's object hear the pre-cull,
// pre-render and post-render steps; components on the object of each renderer the camera sees hear
// that it is about to be drawn. Only components that are active and enabled are called; a hook
// that throws is reported on the console and the render goes on.
class RenderCallbacks {
public:
    virtual ~RenderCallbacks() = default;
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnWillRenderObject() {}
    virtual void OnPostRender() {}
};

// A full-screen step on a camera's object: it turns the picture rendered so far (`source`, a
// temporary texture) into `destination` (the next step's temporary, or the camera's target for the
// last step, null for the screen). Steps run in component order.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace engine
