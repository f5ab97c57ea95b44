/*
 * Registers the loading screen and the connection overlay with the reflection registry, so that
 * scripts can use them by name. For each of the two, the Single base is registered first with its
 * static members, and then the class itself, which names that base.
 */
#include "boot/First/BootScreenScriptTypes.h"

#include <memory>

#include "boot/First/FirstLoading.h"
#include "boot/Loading/CoolingManager.h"
#include "engine/reflect/Registry.h"

namespace Qy {

namespace {

// Single<T> as the scripts see it: Instance (read-only, the current instance, made on first read)
// and DestroyInstance. The pointer owns nothing: Single keeps the instance until DestroyInstance,
// as it does for native callers.
template <class T>
void RegisterSingle(engine::reflect::Registry& registry, const char* fullName) {
    // The aliasing constructor with an empty owner gives a non-null pointer without a control
    // block, so a script dropping its last reference deletes nothing. Such a pointer is good only
    // until DestroyInstance; after that, Instance has to be read again.
    registry.Class<Single<T>>(fullName)
        .StaticProperty("Instance", [] { return std::shared_ptr<T>(std::shared_ptr<void>(), &T::Instance()); })
        .StaticMethod("DestroyInstance", [] { T::DestroyInstance(); });
}

}  // namespace

void RegisterBootScreenScriptTypes(engine::reflect::Registry& registry) {
    RegisterSingle<FirstLoading>(registry, "Qy.Single_FirstLoading");
    // The strings are the names scripts call, so renaming a C++ method leaves scripts working as
    // long as its string stays. CheckHide, OnDestroy and the element getters are not bound here.
    registry.Class<FirstLoading, Single<FirstLoading>>("Qy.FirstLoading")
        .Method("Show", &FirstLoading::Show)
        .Method("IsShowing", &FirstLoading::IsShowing)
        .Method("Hide", &FirstLoading::Hide)
        .Method("ShowMainInfo", &FirstLoading::ShowMainInfo)
        .Method("SetProgressBar", &FirstLoading::SetProgressBar)
        .Method("SetProgressTxt", &FirstLoading::SetProgressTxt)
        .Method("SetTxtBottomTips", &FirstLoading::SetTxtBottomTips)
        .Method("SetTxtVersion", &FirstLoading::SetTxtVersion)
        .Method("SetTxtCopyright", &FirstLoading::SetTxtCopyright)
        .Method("SetAgeInfo", &FirstLoading::SetAgeInfo)
        .Method("AddEndCallback", &FirstLoading::AddEndCallback)
        .Method("RemoveEndCallback", &FirstLoading::RemoveEndCallback)
        .Method("AddCallback", &FirstLoading::AddCallback)
        .Method("RemoveCallback", &FirstLoading::RemoveCallback);

    RegisterSingle<CoolingManager>(registry, "Qy.Single_CoolingManager");
    registry.Class<CoolingManager, Single<CoolingManager>>("Qy.CoolingManager")
        .Method("Show", &CoolingManager::Show)
        .Method("Hide", &CoolingManager::Hide);
}

}  // namespace Qy
