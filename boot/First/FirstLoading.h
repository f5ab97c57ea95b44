#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/Util/Single.h"

namespace Qy {

// The loading screen: background, progress bar with its running marker and percentage, message and
// version lines, and the qualification texts and age button the per-install settings ask for. Built
// from the packaged template under the scene object "UIRoot" on the first Instance() call, then only
// shown and hidden. Main thread only.
class FirstLoading : public Single<FirstLoading> {
    friend class Single<FirstLoading>;

public:
    FirstLoading& Show(const std::string& loadBg);
    bool IsShowing();
    void Hide();

    void ShowMainInfo(const std::string& msg, float rate, float duration, bool isAuto);
    // rate -1 keeps the bar's current value; duration > 0 tweens to rate, otherwise sets it at once.
    void SetProgressBar(float rate, float duration, bool isAuto);
    // Turns the percentage off until a call with isAuto true.
    void SetProgressTxt(const std::string& msg);
    void SetTxtBottomTips(const std::string& str);
    void SetTxtVersion();
    void SetTxtCopyright();
    void SetAgeInfo();

    // Called once when the bar reaches 1, then dropped.
    void AddEndCallback(std::function<void()> callback);
    void RemoveEndCallback();
    // Called with 0 when the age button is clicked.
    void AddCallback(std::function<void(int32_t)> callback);
    void RemoveCallback();
    void CheckHide();

    // Removes the screen object this instance built.
    void OnDestroy();
    ~FirstLoading();

    // The screen's elements; null when the template lacks one (or once it is destroyed).
    engine::GameObject* Obj() const { return _obj.Get(); }
    engine::Canvas* Canvas() const { return _canvas.Get(); }
    engine::RawImage* MainBg() const { return _mainBg.Get(); }
    engine::Text* TxtVersion() const { return _txtVersion.Get(); }
    engine::Text* TxtBottom() const { return _txtBottom.Get(); }
    engine::Text* TxtProgress() const { return _txtProgress.Get(); }
    engine::Slider* ProgressBar() const { return _progressBar.Get(); }
    engine::Image* ImageCat() const { return imageCat.Get(); }
    engine::GameObject* Copyright() const { return _copyright.Get(); }
    engine::Text* TxtOwner() const { return _txtOwner.Get(); }
    engine::Text* TxtPublisher() const { return _txtPublisher.Get(); }
    engine::Text* TxtRegNumber() const { return _txtRegNumber.Get(); }
    engine::Text* TxtApproval() const { return _txtApproval.Get(); }
    engine::Text* TxtPublicationNumber() const { return _txtPublicationNumber.Get(); }
    engine::Button* BtnAge() const { return _btnAge.Get(); }
    bool IsAutoShowProgressNum() const { return _isAutoShowProgressNum; }
    const std::string& LoadBg() const { return _loadBg; }
    bool HasEndCallback() const { return static_cast<bool>(_endCallBackAction); }

private:
    FirstLoading();

    void Create();
    void FindElements();
    void OnProgressChanged(float value);
    void ChangeBackground(const std::string& loadBg);
    void AdaptAbnormalScreen();
    void OnAgeClick();

    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RawImage> _mainBg;
    engine::Ref<engine::Text> _txtVersion;
    engine::Ref<engine::Text> _txtBottom;
    engine::Ref<engine::Text> _txtProgress;
    engine::Ref<engine::Slider> _progressBar;
    engine::Ref<engine::Image> imageCat;
    engine::Ref<engine::GameObject> _copyright;
    engine::Ref<engine::Text> _txtOwner;
    engine::Ref<engine::Text> _txtPublisher;
    engine::Ref<engine::Text> _txtRegNumber;
    engine::Ref<engine::Text> _txtApproval;
    engine::Ref<engine::Text> _txtPublicationNumber;
    engine::Ref<engine::Button> _btnAge;
    std::function<void()> _endCallBackAction;
    std::function<void(int32_t)> _callBackAction;
    bool _isAutoShowProgressNum = true;
    bool _ageHandlerAdded = false;
    std::string _loadBg;
    std::shared_ptr<engine::Texture2D> _bgTexture;
    // Listeners on the screen's controls hold it weakly: once the instance is gone they do nothing.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace Qy
