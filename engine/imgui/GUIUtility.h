#pragma once

#include <string>

namespace engine {

class GUIUtility {
public:
    // The system clipboard: one text for the whole process, safe from any thread.
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);
};

}  // namespace engine
