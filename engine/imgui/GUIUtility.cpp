/*
 * Holds the process's clipboard text in one in-memory string, which both calls lock and copy or
 * move whole, so a reader never gets a half-replaced text.
 */
#include "engine/imgui/GUIUtility.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Clipboard {
    std::mutex mutex;
    std::string text;
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

}  // namespace

std::string GUIUtility::systemCopyBuffer() {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    return c.text;
}

void GUIUtility::SetSystemCopyBuffer(std::string text) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    c.text = std::move(text);
}

}  // namespace engine
