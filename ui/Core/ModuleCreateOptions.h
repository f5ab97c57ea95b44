#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// What a UI module's root object is built as.
enum class ViewType : int32_t {
    None = 0,
    DisplayObj = 1,
    BaseView = 2,
    BasePanel = 3,
    WindowPanel = 4,
    WindowT2Panel = 5,
    FirstPanel = 6,
    FullPanel = 7,
    FullT2Panel = 8,
    FullT3Panel = 9,
    BaseRender = 10,
    TabNavPanel = 11,
    TabNavFullPanel = 12,
    TabNavMainView = 13,
    TabNavSubView = 14,
    自定义 = 15,  // custom: the module names its own base class
    NotifyPanel = 16,
};

// The enumerator's name; the number for a value outside the enumeration.
std::string ViewTypeName(ViewType type);

// Authoring options of a UI module, set in its template for the tools that generate its scripts;
// nothing reads them at run time.
class ModuleCreateOptions : public engine::Component {
public:
    static constexpr std::array<ViewType, 3> NOT_LOAD_TYPES = {ViewType::BaseRender, ViewType::TabNavMainView,
                                                               ViewType::TabNavSubView};
    static constexpr std::array<ViewType, 10> PANEL_FAMILY = {
        ViewType::BasePanel,   ViewType::TabNavPanel,  ViewType::TabNavFullPanel, ViewType::NotifyPanel,
        ViewType::FullPanel,   ViewType::FirstPanel,   ViewType::FullT2Panel,     ViewType::FullT3Panel,
        ViewType::WindowPanel, ViewType::WindowT2Panel};

    ViewType viewType = ViewType::None;
    bool autoLoad = true;
    // The custom base class's name, for 自定义.
    std::string 自定义基类;
    bool genCreateModulePanelFunc = true;
    bool addTranSafeArea = false;
    bool isInitCom = true;
    std::map<int32_t, engine::Ref<engine::Component>> widgetList;

    bool ForceNotLoad() const;
    bool IsPanel() const;
    // "BasePanel" for NotifyPanel, the custom base class's name for 自定义, else the type's name.
    std::string GetViewTypeStr() const;
};

namespace Qy {

// The older authoring component of a module: its type, or a custom type's name. No behaviour.
class ModuleCreateOption : public engine::Component {
public:
    ViewType viewType = ViewType::None;
    std::string customViewType;
};

}  // namespace Qy
