#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/java/AndroidJava.h"
#include "foundation/Comlib/GLog.h"

namespace Assets::Plugins::Scripts::Util {

// The holder of the maker's Java client-util object, whose methods give the device facts and the
// images packaged on the native side. Off Android there is no Java side: calls log and answer the
// result type's neutral value. Main thread only.
class JavaIosBridge {
public:
    static constexpr const char* ClientUtilClass = "com.dunmere.kelsdk.utils.QYRClientUtil";

    // Made on first use; on Android it fetches the Java object, and a failure there is raised to
    // the caller with no instance kept.
    static JavaIosBridge& Instance();
    // Forgets the instance; the next Instance() fetches the Java object again.
    static void DestroyInstance();
    // True where the Java side exists: an Android player, not the editor.
    static bool IsAndroid();

    // Installs what lower layers read through this bridge: the themed images of QyImageUtil, which
    // come from "getImage". Called once at start-up.
    static void Install();

    // The named method with these arguments; T is void, int32_t, int64_t, std::string or
    // std::vector<uint8_t>. Java errors are raised to the caller.
    template <class T = void, class... A>
    T CallJava(const std::string& method, A&&... args) {
        using Comlib::GLog;
        if constexpr (!std::is_void_v<T>) GLog::Info("JavaIosBridge call method：" + method);
        if (IsAndroid()) return _clientUnitl.Call<T>(method, std::forward<A>(args)...);
        GLog::Info("call app :" + method);
        if constexpr (!std::is_void_v<T>) return T{};
    }

private:
    JavaIosBridge() = default;

    static std::unique_ptr<JavaIosBridge> _instance;
    engine::AndroidJavaObject _clientUnitl;
};

}  // namespace Assets::Plugins::Scripts::Util
