/*
 * Numbers each distinct name in the order it first arrives and appends it to a text file, opened
 * by the first Write. One lock covers the stream, the name set and the counter, so check and write
 * are one step.
 */
#include "resources/Loader/Preload/FirstResUtil.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Console.h"

namespace Qy {

namespace fs = std::filesystem;

std::string FirstResUtil::FilePath() {
    return engine::Application::PersistentDataPath() + "/firstResJson/firstRes.json";
}

void FirstResUtil::Open() {
    _opened = true;
    _names.clear();
    num = 0;
    const fs::path path = FilePath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The stream opens in append mode, so an old file left here would be continued.
    fs::remove(path, ec);
    _writer.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!_writer) engine::Console::Error("FirstResUtil: cannot open " + path.string());
}

void FirstResUtil::Write(const std::string& name) {
    if (!isEnable) return;
    std::lock_guard lock(_lock);
    if (!_opened) Open();
    if (_names.contains(name)) return;
    // Names a, b, a give a :0 and b :1; the repeat uses no number.
    _writer << '"' << name << "\" :" << num << ",\n";
    _writer.flush();
    ++num;
    _names.insert(name);
}

void FirstResUtil::Release() {
    std::lock_guard lock(_lock);
    if (_writer.is_open()) {
        _writer.flush();
        _writer.close();
    }
    _writer.clear();
    _opened = false;
}

}  // namespace Qy
