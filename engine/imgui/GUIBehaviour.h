#pragma once

#include "engine/core/Component.h"

namespace engine {

class GUIRecorder;

// A component that draws immediate-mode GUI: OnGUI runs in every GUI pass (the Render phase, once
// a frame here) while the component is active and enabled, in creation order.
class GUIBehaviour : public Component {
public:
    GUIBehaviour();
    ~GUIBehaviour() override;
    GUIBehaviour(const GUIBehaviour&) = delete;
    GUIBehaviour& operator=(const GUIBehaviour&) = delete;

    virtual void OnGUI() {}

private:
    friend class GUIRecorder;
    GUIRecorder* _recorder = nullptr;  // none when made without a running engine
};

}  // namespace engine
