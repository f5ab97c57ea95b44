#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/DebugConsole/DebugConsoleMsg.h"
#include "diagnostics/DebugConsole/SubstringSet.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Single.h"

namespace engine {
class WebRequest;
}

namespace Assets::Script::Module::DebugConsole {

// The in-game console's model, for debug builds: it keeps every engine log message with its level
// and local time, drops noisy ones by substring filters, raises the view's red mark on errors,
// holds the developer commands, and can post what it keeps to the maker's log service as signed
// forms (off unless the upload switches say so). Main thread only.
class DebugConsole : public Qy::Single<DebugConsole> {
public:
    using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;
    using FormPairs = std::vector<std::pair<std::string, std::string>>;
    using LogBack = std::function<void(const DebugConsoleMsg&)>;

    // What the model asks of the console's view, which sets it when it starts. Unset (or a slot
    // unset), the view is not showing and the calls do nothing.
    struct ViewHook {
        std::function<bool()> IsShow;
        std::function<void(bool)> ShowErrorTip;
        std::function<void()> Hide;
    };

    // The built-in settings holding the log service's and the image store's addresses; empty,
    // nothing is posted there.
    static constexpr const char* kLogUrlSetting = "DebugLogUrl";
    static constexpr const char* kPicUrlSetting = "DebugPicUrl";
    // The count check empties the list once it holds more.
    static constexpr size_t kMaxMsgCount = 10000;
    static constexpr size_t kSummaryLength = 250;  // UTF-16 units
    static constexpr double kPostTimeoutSeconds = 5;

    // Master switch of the error-record upload; nothing in the client sets it.
    bool upLoadSwitch = false;
    // Row counter of the message cells' alternating shade.
    int32_t msgIndex = 0;
    std::vector<DebugConsoleMsg> msgList;
    std::vector<ConsoleCodeVo> consoleCodeList;
    // Filters offered, not applied.
    std::vector<std::string> preFilterList;
    // Lets non-error messages be uploaded, and gates every error-record post.
    bool infoUpLoadTag = false;
    // JPEG quality of the debug screenshots, 1 to 100.
    int32_t picQuaValue = 20;
    // The name the image store gave the last screenshot.
    std::string picReturnName;
    // The package-config command's entries; nothing fills them.
    std::vector<downResVo> downResList;
    // Where a build that uploads screenshots would take the bytes AsynPicturePost is handed;
    // unset in this client, so screenshots are taken and encoded but not sent.
    std::function<void(const std::vector<uint8_t>&)> pictureHandOver;

    // When false, info-level messages are not captured.
    bool InfoTag() const { return _infoTag; }
    void SetInfoTag(bool value) { _infoTag = value; }

    // InfoTag on, Init, then (once per instance) HandleLog on the engine's main-thread log event and
    // the one-second count check "DebugConsoleCountCheck".
    void InitDebugConsole();
    // Fills the filter lists with their defaults the first time (later the lists are the user's),
    // builds the command table anew and the upload header.
    void Init();

    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType logType);
    // HandleLog for a message that already has its level.
    void GlogAttackLog(const std::string& str, const std::string& trace, LogLevel logLevel);
    static LogLevel GetLogLevelByLogType(engine::LogType logType);

    // Filters applied: a message other than an error whose text holds one is dropped. Changed only
    // through the operations below, which keep the matcher in step.
    const std::vector<std::string>& useFilterList() const { return _useFilterList; }

    void AddPreFilter(std::string text) { preFilterList.push_back(std::move(text)); }
    void AddUseFilter(std::string text);
    // An index outside the list removes nothing.
    void RemovePreFilter(int32_t index);
    void RemoveUseFilter(int32_t index);

    void AddCode(std::string name, ConsoleCodeType type, ConsoleCodeVo::Fun fun);

    // The view's live-append hook: one at a time, called with each kept message.
    void AddLogBack(LogBack action) { _logBack = std::move(action); }
    void RemoveLogBack() { _logBack = nullptr; }

    // Steps msgIndex as the message cells do (up by one below 10,001, else back to 2).
    int32_t MsgIndex();

    void SetViewHook(ViewHook hook) { _view = std::move(hook); }

    // ---- uploads

    // The signed form of one error record.
    std::string CreateJsonErrorRts(int32_t level, const std::string& errorTitle, const std::string& errorDetail) const;
    // The signed form naming a stored screenshot.
    std::string CreateJsonPicNameRts(const std::string& picName) const;
    // The file record of a stored screenshot in the report envelope, under the upload header.
    nlohmann::ordered_json CreateJsonSave(const std::string& picName) const;
    // The pairs in list order, each key and value escaped, then "&time=" and "&md5=" of the
    // sign text, which holds the raw values.
    static std::string FormatListParamToStr(const FormPairs& pairs);

    // Posts the form to the log address when infoUpLoadTag is set and either upLoadSwitch or
    // picUse; blocks for up to 5 s. Nothing while another post runs or when the address is empty.
    void PostErrorLog(const std::string& param, bool picUse);
    // Posts the text the same way, without the switch test.
    void PostPicName(const std::string& param);
    // The screenshot's hand-over point: pictureHandOver when set, else nothing.
    void AsynPicturePost(const std::vector<uint8_t>& bytes);
    // Stores the JPEG at the image store, then posts its file record and name form and logs its
    // address. False, with a warning and nothing more posted, when the store does not answer 200
    // with a name; false at once when its address is empty.
    bool PicturePostProcess(const std::vector<uint8_t>& bytes);

    // Leaves the log event and the scheduler.
    void OnDestroy();

private:
    friend class Qy::Single<DebugConsole>;
    DebugConsole() = default;

    void InitCodeList();
    void InitJsonHeader();
    void CheckFilter(LogLevel type, const std::string& text, const std::string& stack);
    static std::string TimePrefixed(const std::string& text);
    void SaveMsg(DebugConsoleMsg msg);
    void CheckMsgCount();
    bool ViewIsShowing() const;
    void ShowErrorTip(bool value) const;
    void HideView() const;
    bool PostGateOpen(bool picUse) const { return infoUpLoadTag && (upLoadSwitch || picUse); }
    // A failed post's own warning: kept and shown, never posted, or one dead address would post
    // and fail for ever.
    static bool IsOwnPostWarning(const DebugConsoleMsg& msg);
    // Sends the request, blocking, with the posting flag up. False when a post already runs.
    bool SendExclusive(engine::WebRequest& request);
    void PostForm(const std::string& param);

    // Every failed post's warning starts with it.
    static constexpr const char* kPostWarning = "DebugConsole post failed: ";

    bool _infoTag = false;
    bool _listsMade = false;
    std::vector<std::string> _useFilterList;
    SubstringSet _useFilters;
    LogBack _logBack;
    ViewHook _view;
    nlohmann::ordered_json _headerJson = nlohmann::ordered_json::object();
    int32_t _logListener = 0;
    bool _posting = false;
};

}  // namespace Assets::Script::Module::DebugConsole
