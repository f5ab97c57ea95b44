#include "net/SendLose/GameSendLose.h"

#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Comlib/LoseReportHook.h"

namespace Qy {

namespace {

struct Observers {
    std::mutex mutex;
    std::vector<std::pair<int, GameSendLose::Observer>> list;
    int nextId = 1;
};

Observers& TheObservers() {
    static Observers observers;
    return observers;
}

}  // namespace

void GameSendLose::SendLose(const std::string& step, const nlohmann::ordered_json* record, const std::string& type) {
    std::vector<Observer> calls;
    {
        Observers& o = TheObservers();
        std::lock_guard lock(o.mutex);
        for (const auto& entry : o.list) calls.push_back(entry.second);
    }
    for (const Observer& call : calls) call(step, record, type);
}

void GameSendLose::Install() { LoseReportHook::Install(&GameSendLose::SendLose); }

int GameSendLose::AddObserver(Observer observer) {
    Observers& o = TheObservers();
    std::lock_guard lock(o.mutex);
    o.list.emplace_back(o.nextId, std::move(observer));
    return o.nextId++;
}

void GameSendLose::RemoveObserver(int id) {
    Observers& o = TheObservers();
    std::lock_guard lock(o.mutex);
    std::erase_if(o.list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Qy
