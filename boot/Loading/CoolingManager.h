#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Util/Single.h"

namespace Qy {

// The connecting overlay: a spinning circle with "正在连接中" and dots that grow every 15 frames. Its
// view is built on the first Show and kept. Show and Hide are not counted. Main thread only.
class CoolingManager : public Single<CoolingManager> {
    friend class Single<CoolingManager>;

public:
    void Show();
    void Hide();

    // Stops the spinner and removes the view this instance built.
    void OnDestroy();
    ~CoolingManager();

    engine::GameObject* CoolingView() const { return _coolingView.Get(); }
    engine::Text* ShowLabel() const { return _showLabel.Get(); }
    engine::Image* ImageCircle() const { return _imageCircle.Get(); }
    bool IsShowing() const { return _isShowing; }
    int32_t FrameCount() const { return _frameCount; }
    const std::string& RotateKey() const { return _rotateKey; }

private:
    CoolingManager() = default;

    bool CreateView();
    void OnFrame();

    engine::Ref<engine::GameObject> _coolingView;
    engine::Ref<engine::Text> _showLabel;
    engine::Ref<engine::Image> _imageCircle;
    bool _isShowing = false;
    std::string _rotateKey = "CoolingManager";
    int32_t _frameCount = 0;
    // The per-frame callback holds it weakly, so it does nothing once the instance is gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace Qy
