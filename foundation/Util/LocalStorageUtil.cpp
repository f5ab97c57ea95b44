/*
 * Passes calls on to engine::Prefs, with a catch around the two stores so that a failing write is
 * logged. Deleting and reading have no such guard, and a read cannot tell an absent key from a
 * stored "" or 0.
 */
#include "foundation/Util/LocalStorageUtil.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Prefs.h"

namespace {

// Only exceptions derived from std::exception are caught; others pass on to the caller.
template <class Store>
void StoreOrReport(Store&& store) {
    try {
        store();
    } catch (const std::exception& e) {
        engine::Console::Error(std::string("存储或更新数据出现异常:") + e.what());
    }
}

}  // namespace

void LocalStorageUtil::Delete(const std::string& key) { engine::Prefs::DeleteKey(key); }

void LocalStorageUtil::CreateOrUpdate(const std::string& key, const std::string& text) {
    StoreOrReport([&] { engine::Prefs::SetString(key, text); });
}

void LocalStorageUtil::CreateOrUpdate(const std::string& key, int32_t value) {
    StoreOrReport([&] { engine::Prefs::SetInt(key, value); });
}

std::string LocalStorageUtil::ReadString(const std::string& key) { return engine::Prefs::GetString(key, ""); }

int32_t LocalStorageUtil::ReadInt(const std::string& key) { return engine::Prefs::GetInt(key, 0); }
