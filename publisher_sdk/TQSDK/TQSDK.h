#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/Client/TQSDKClient.h"
#include "publisher_sdk/TQSDK_Core/TQSDKApi.h"

namespace TQSDK {

// The engine side's facade: the call model over the platform client. The first call of its own
// invoke makes the object the native side answers to; the base's shorter invokes do not, for calls
// that need no answer. Main thread only.
class TQSDK : public TQSDKApi<TQSDKClient> {
public:
    static constexpr std::string_view VERSION_TQSDK = "3.2.0.0";
    static bool hasInit;

    using TQSDKApi<TQSDKClient>::invoke;
    static std::optional<std::string> invoke(std::optional<std::string_view> apiName, std::shared_ptr<TQParam> param,
                                             TQBack callback);

    // The receiver of the native side's answers: the engine message "OnCallbackTQ" on the object
    // "TQBackObj:" + the client type's registered name, kept across scenes.
    class TQCallbackHolder : public engine::Component {
    public:
        static constexpr const char* kObjectPrefix = "TQBackObj:";
        static constexpr const char* kMessage = "OnCallbackTQ";

        // Null until the receiver exists.
        static engine::Ref<TQCallbackHolder> Instance;

        // Makes the receiver once and tells the client where to answer.
        template <class T>
        static void Init();

        void OnCallbackTQ(const std::string& str);
    };

    // Tests: a new client and invoker on next use, no receiver, hasInit false.
    static void ResetForTests();
};

template <class T>
void TQSDK::TQCallbackHolder::Init() {
    if (Instance) return;
    const engine::reflect::TypeInfo* type = engine::reflect::Registry::Global().Of<T>();
    if (!type) {
        engine::Console::Error("TQCallbackHolder: the client type is not registered");
        return;
    }
    const std::string objectName = kObjectPrefix + type->fullName;
    engine::GameObject* object = engine::GameObject::Create(objectName);
    object->SetKeepAcrossScenes(true);
    Instance = object->AddComponent<TQCallbackHolder>();
    TQSDKApi<TQSDKClient>::setCallbackDefault<TQCallbackHolder>(kMessage, objectName);
}

}  // namespace TQSDK
