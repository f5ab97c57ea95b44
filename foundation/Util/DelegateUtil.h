#pragma once

#include <any>
#include <functional>
#include <vector>

namespace Assets::Plugins::Scripts::Util {

// Four callback signatures shared by native code; an object argument is a std::any.
class DelegateUtil {
public:
    using Function = std::function<void(const std::vector<std::any>&)>;
    using FunBool = std::function<bool(const std::vector<std::any>&)>;
    using FunFloat = std::function<float(const std::any&)>;
    using FunLoop = std::function<void(double time)>;
};

}  // namespace Assets::Plugins::Scripts::Util
