/*
 * Turns log lines into the console's message list and runs its developer commands. Once
 * InitDebugConsole has subscribed, engine lines enter through HandleLog, while GlogAttackLog takes
 * lines that already have a level; both lead to CheckFilter, which drops or stamps a line, stores
 * it through SaveMsg and, when the upload gate is open, posts it. A check run by the one-second
 * loop empties a list that has grown too long. Commands change the same object's state, such as
 * the upload tag that CheckFilter's gate reads. The view is reached only through hooks that may be
 * unset, and OnDestroy undoes the subscriptions.
 */
#include "diagnostics/DebugConsole/DebugConsole.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUIUtility.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/LoopManager.h"
#include "net/SendLose/NumberText.h"
#include "ui/Core/HtmlUtil.h"
#include "ui/Util/VeskUIUtil.h"

namespace Assets::Script::Module::DebugConsole {

using Assets::Plugins::Scripts::Comlib::LogLevel;
using json = nlohmann::ordered_json;

namespace {

const char* const kCountCheckKey = "DebugConsoleCountCheck";
constexpr int32_t kDefaultPicQuality = 20;
constexpr int32_t kMsgIndexLimit = 10001;

const std::array<const char*, 3> kDefaultPreFilters = {"发送协议", "收到协议", "Actor"};
const std::array<const char*, 10> kDefaultUseFilters = {"m_move_walk_tos",    "m_move_walk_path_tos",
                                                        "sequenceId",         "m_map_slice_enter_toc",
                                                        "m_monster_walk_toc", "m_role_hmp_change_toc",
                                                        "m_system_hb_toc",    "m_system_hb_tos",
                                                        "收到战斗",           "hb---"};
// The children of the login screen's role creation that a recording should not show.
const std::array<std::string_view, 6> kRecordingHidden = {"Btn_CreateRole", "Img",        "Btn_backRole",
                                                          "cateContainer",  "ImgJobName", "ImgJobDesc"};

// Between a message and its stack in the detail pane.
const std::string& TraceSeparator() {
    // Built at the first call, not during static initialization, so HtmlUtil::Color does not run
    // before main on its account.
    static const std::string separator =
        HtmlUtil::Color("\n==============↑↑信息↑↑======↓↓堆栈↓↓==============\n", "ff0000");
    return separator;
}

// Takes the text without its time prefix. The separator is there even when the stack is empty.
std::string TraceOf(const std::string& text, const std::string& stack) {
    const std::string& separator = TraceSeparator();
    std::string trace;
    trace.reserve(text.size() + separator.size() + stack.size());
    trace.append(text).append(separator).append(stack);
    return trace;
}

void AppendNumber(std::string& out, int32_t n) {
    // The longest int32_t, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room and its error code is not read. No terminator is written; the end pointer bounds the
    // append.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// A command's number, read as the platform's integer parser reads it.
int32_t ParseNumber(const std::string& text) {
    if (const std::optional<int32_t> value = Qy::detail::ParseInt32(text)) return *value;
    throw Qy::FormatException("Input string was not in a correct format.");
}

// The numbers are codes, not a ranking: a Warning falls to the default and goes out as 3, above an
// Error's 2.
int32_t UploadLevelOf(LogLevel type) {
    switch (type) {
        case LogLevel::Error:
        case LogLevel::Except:
            return 2;
        case LogLevel::Info:
            return 1;
        default:
            return 3;
    }
}

template <class List>
void RemoveAt(List& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    list.erase(list.begin() + index);
}

// Does nothing when the root or the role creation view is not found, so the command may be run on
// any screen.
void HideForRecording() {
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    engine::Transform* view = root ? root->GetTransform()->Find("LoginPanel(Clone)/CreateRoleView") : nullptr;
    if (!view) return;
    // A copy: a child's canvas group may be added while we walk.
    const std::vector<engine::Transform*> children = view->Children();
    for (engine::Transform* child : children) {
        engine::GameObject* go = child->GetGameObject();
        if (std::find(kRecordingHidden.begin(), kRecordingHidden.end(), go->Name()) != kRecordingHidden.end()) {
            VeskUIUtil::SetGroupAlpha(go, 0);
        }
    }
}

}  // namespace

void ConsoleCodeVo::Run(const std::string& input) const {
    if (!fun) return;
    std::vector<std::string> args;
    if (!input.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t comma = input.find(',', start);
            // For "5," the second pass starts at 2, the input's length; the substring constructor
            // accepts that position and gives an empty piece, so fun gets "5" and "".
            args.emplace_back(input, start, comma == std::string::npos ? std::string::npos : comma - start);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    fun(args);
}

// ---- set-up

void DebugConsole::InitDebugConsole() {
    SetInfoTag(true);
    Init();
    // 0 means not subscribed. A repeated call still turns the info tag on and rebuilds the
    // commands, but stops here, so no line is captured twice.
    if (_logListener != 0) return;
    _logListener =
        engine::Console::AddMainThreadListener([this](const std::string& text, const std::string& stack,
                                                      engine::LogType type) { HandleLog(text, stack, type); });
    // The listener and this check both hold a bare this, so OnDestroy has to run before the object
    // goes away. It removes the check by this same key.
    Qy::LoopManager::AddToSecond(
        std::string(kCountCheckKey), [this] { CheckMsgCount(); }, kCountCheckKey);
}

void DebugConsole::OnDestroy() {
    if (_logListener == 0) return;
    engine::Console::RemoveMainThreadListener(_logListener);
    Qy::LoopManager::RemoveFromSecond(kCountCheckKey);
    _logListener = 0;
}

void DebugConsole::Init() {
    if (!_listsMade) {
        preFilterList.assign(kDefaultPreFilters.begin(), kDefaultPreFilters.end());
        _useFilterList.assign(kDefaultUseFilters.begin(), kDefaultUseFilters.end());
        _useFilters.Assign(_useFilterList);
        _listsMade = true;
    }
    InitCodeList();
    InitJsonHeader();
}

void DebugConsole::InitCodeList() {
    // Clearing first keeps a second Init from doubling the table; it also drops commands added
    // from outside through AddCode, which must then be added again.
    consoleCodeList.clear();
    AddCode("设置帧率", ConsoleCodeType::HasInput, [](const std::vector<std::string>& args) {
        // Only the first piece counts: "60,5" sets 60. Text that is no number throws out of Run to
        // its caller and leaves the rate as it was.
        if (!args.empty()) engine::Application::SetTargetFrameRate(ParseNumber(args[0]));
    });
    AddCode("退出游戏", ConsoleCodeType::HasNoInput,
            [](const std::vector<std::string>&) { engine::Application::Quit(); });
    AddCode("截图质量", ConsoleCodeType::HasInput, [this](const std::vector<std::string>& args) {
        if (args.empty()) return;
        const int32_t value = ParseNumber(args[0]);
        // Out of range falls back to the default instead of the nearest bound: 100 stays 100, but
        // 101 and 0 both give 20.
        picQuaValue = value >= 1 && value <= 100 ? value : kDefaultPicQuality;
    });
    AddCode("Info上传", ConsoleCodeType::HasNoInput,
            [this](const std::vector<std::string>&) { infoUpLoadTag = !infoUpLoadTag; });
    AddCode("复制账号", ConsoleCodeType::HasNoInput, [](const std::vector<std::string>&) {
        engine::GUIUtility::SetSystemCopyBuffer(Qy::SystemConfig::Account());
    });
    AddCode("隐藏控制", ConsoleCodeType::HasNoInput, [this](const std::vector<std::string>&) { HideView(); });
    AddCode("录像隐藏", ConsoleCodeType::HasNoInput, [this](const std::vector<std::string>&) {
        HideForRecording();
        HideView();
    });
    AddCode("写入分包配置", ConsoleCodeType::HasNoInput, [this](const std::vector<std::string>&) {
        if (!Qy::SystemConfig::IsResFromAB) {
            engine::Console::Warning("当前非ab模式，请将资源改成读ab模式！");
            return;
        }
        std::stable_sort(downResList.begin(), downResList.end(),
                         [](const downResVo& a, const downResVo& b) { return a.seq < b.seq; });
        // Where the queue is to be written is not settled; the command builds it and reports.
        json queue = json::object();
        for (const downResVo& vo : downResList) queue[vo.abname] = vo.seq;
        engine::Console::Log("写入下载资源队列成功！");
    });
}

void DebugConsole::AddCode(std::string name, ConsoleCodeType type, ConsoleCodeVo::Fun fun) {
    consoleCodeList.push_back(ConsoleCodeVo{type, std::move(name), std::move(fun)});
}

void DebugConsole::RemovePreFilter(int32_t index) { RemoveAt(preFilterList, index); }
void DebugConsole::AddUseFilter(std::string text) {
    _useFilterList.push_back(std::move(text));
    _useFilters.Assign(_useFilterList);
}

void DebugConsole::RemoveUseFilter(int32_t index) {
    RemoveAt(_useFilterList, index);
    // CheckFilter reads only the matcher, so each edit of the list must be followed by this
    // rebuild. As it works from the whole list, a text listed twice still filters after one copy
    // is removed.
    _useFilters.Assign(_useFilterList);
}

// From 10,000 the next values are 10,001, then 2. Going from odd to even keeps the parity
// alternating across the wrap; restarting at 1 would give two odd values in a row.
int32_t DebugConsole::MsgIndex() {
    msgIndex = msgIndex < kMsgIndexLimit ? msgIndex + 1 : 2;
    return msgIndex;
}

// ---- capture

LogLevel DebugConsole::GetLogLevelByLogType(engine::LogType logType) {
    switch (logType) {
        case engine::LogType::Error:
            return LogLevel::Error;
        case engine::LogType::Warning:
            return LogLevel::Warning;
        case engine::LogType::Exception:
            return LogLevel::Except;
        case engine::LogType::Assert:
        case engine::LogType::Log:
            break;
    }
    return LogLevel::Info;
}

void DebugConsole::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType logType) {
    // Tests the engine's type, not the mapped level: an Assert becomes Info but is kept even with
    // the tag off.
    if (logType == engine::LogType::Log && !_infoTag) return;
    CheckFilter(GetLogLevelByLogType(logType), logString, stackTrace);
}

void DebugConsole::GlogAttackLog(const std::string& str, const std::string& trace, LogLevel logLevel) {
    if (logLevel == LogLevel::Info && !_infoTag) return;
    CheckFilter(logLevel, str, trace);
}

// The message is made only once it is known to be kept: most dropped lines cost a search and no copy.
void DebugConsole::CheckFilter(LogLevel type, const std::string& text, const std::string& stack) {
    // Errors skip the use filters, so one containing "hb---" is still kept. For the rest the
    // search covers the raw text only, not the stack.
    if (type == LogLevel::Error || type == LogLevel::Except) {
        if (!ViewIsShowing()) ShowErrorTip(true);
    } else if (_useFilters.FoundIn(text)) {
        return;
    }
    DebugConsoleMsg msg{type, TimePrefixed(text), TraceOf(text, stack)};
    if (PostGateOpen(false) && !IsOwnPostWarning(msg)) {
        // The record carries the kept text, time prefix included.
        const std::string form = CreateJsonErrorRts(UploadLevelOf(msg.type), msg.msg, msg.trace);
        SaveMsg(std::move(msg));
        PostErrorLog(form, false);
    } else {
        SaveMsg(std::move(msg));
    }
}

// Local time without leading zeros: "9:5:7 " at 09:05:07.
std::string DebugConsole::TimePrefixed(const std::string& text) {
    const engine::LocalDateTime now = engine::LocalNow();
    std::string prefixed;
    // The longest prefix, "23:59:59 ", has 9 characters.
    prefixed.reserve(text.size() + 9);
    AppendNumber(prefixed, now.hour);
    prefixed += ':';
    AppendNumber(prefixed, now.minute);
    prefixed += ':';
    AppendNumber(prefixed, now.second);
    prefixed += ' ';
    prefixed += text;
    return prefixed;
}

void DebugConsole::SaveMsg(DebugConsoleMsg msg) {
    msgList.push_back(std::move(msg));
    if (_logBack) {
        // Copies: the hook may replace itself or change the list.
        const LogBack back = _logBack;
        const DebugConsoleMsg kept = msgList.back();
        back(kept);
    }
}

void DebugConsole::CheckMsgCount() {
    // The list may pass the limit while the view is open, so that its messages are not cleared
    // under the reader; the first check after it closes catches up.
    if (ViewIsShowing()) return;
    if (msgList.size() > kMaxMsgCount) {
        // Swapping with an empty vector also releases the storage, which clear() would keep.
        // Errors go with the rest, so the mark is lowered too.
        std::vector<DebugConsoleMsg>().swap(msgList);
        ShowErrorTip(false);
    }
}

// With no hook this is false, so the count check still limits the list when no view has started.
bool DebugConsole::ViewIsShowing() const { return _view.IsShow && _view.IsShow(); }

void DebugConsole::ShowErrorTip(bool value) const {
    if (_view.ShowErrorTip) _view.ShowErrorTip(value);
}

void DebugConsole::HideView() const {
    if (_view.Hide) _view.Hide();
}

}  // namespace Assets::Script::Module::DebugConsole
