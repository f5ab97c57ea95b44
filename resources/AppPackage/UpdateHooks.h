#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace Assets::Plugins::Scripts::AppMgr {

// What the update step needs from the layers above this library and from the loading screen:
// the HTTP utility's retried GET (net), the SDK facade's event report and the string-command
// bridge (platform SDK), the loading screen's texts and the back key. Each owner installs its
// part at start-up; a part left empty does nothing (a missing GET counts as a failed request).
// Main thread only.
class UpdateHooks {
public:
    using OnJson = std::function<void(const nlohmann::ordered_json& document)>;
    using OnError = std::function<void()>;
    // A GET of url with three attempts in all: onJson with the parsed reply, or onError after the
    // last failure; either on the main thread, never both.
    using Get = std::function<void(const std::string& url, OnJson onJson, OnError onError)>;
    // JxSDK.Instance.Submit(eventType, no name).
    using Submit = std::function<void(int32_t eventType)>;
    // SdkInterface.Instance.DoAction(callType, argument).
    using DoAction = std::function<void(const std::string& callType, const std::string& argument)>;
    // The loading screen's operations the update drives.
    struct LoadingScreen {
        std::function<void(const std::string& msg, float rate, float duration, bool isAuto)> ShowMainInfo;
        std::function<void(const std::string& msg)> SetProgressTxt;
        // The message line.
        std::function<void(const std::string& msg)> SetTxtBottomTips;
    };
    // True in the frame the back (Escape) key went down.
    using BackKey = std::function<bool()>;

    static void InstallGet(Get get) { State().get = std::move(get); }
    static void InstallSdk(Submit submit, DoAction doAction) {
        State().submit = std::move(submit);
        State().doAction = std::move(doAction);
    }
    static void InstallLoadingScreen(LoadingScreen screen) { State().screen = std::move(screen); }
    static void InstallBackKey(BackKey backKey) { State().backKey = std::move(backKey); }
    // Every part empty again (tests, a restarted engine).
    static void Reset() { State() = Slots{}; }

    static bool HasGet() { return static_cast<bool>(State().get); }
    static void AsynGet(const std::string& url, OnJson onJson, OnError onError) {
        if (State().get) {
            State().get(url, std::move(onJson), std::move(onError));
        } else if (onError) {
            onError();
        }
    }
    static void SubmitEvent(int32_t eventType) {
        if (State().submit) State().submit(eventType);
    }
    static void SdkDoAction(const std::string& callType, const std::string& argument) {
        if (State().doAction) State().doAction(callType, argument);
    }
    static void ShowMainInfo(const std::string& msg, float rate, float duration, bool isAuto) {
        if (State().screen.ShowMainInfo) State().screen.ShowMainInfo(msg, rate, duration, isAuto);
    }
    static void SetProgressTxt(const std::string& msg) {
        if (State().screen.SetProgressTxt) State().screen.SetProgressTxt(msg);
    }
    static void SetTxtBottomTips(const std::string& msg) {
        if (State().screen.SetTxtBottomTips) State().screen.SetTxtBottomTips(msg);
    }
    static bool BackKeyPressed() { return State().backKey && State().backKey(); }

private:
    struct Slots {
        Get get;
        Submit submit;
        DoAction doAction;
        LoadingScreen screen;
        BackKey backKey;
    };
    static Slots& State() {
        static Slots slots;
        return slots;
    }
};

}  // namespace Assets::Plugins::Scripts::AppMgr
