/*
 * Answers what a module's view type is called and which groups it belongs to. Both membership
 * tests search the tables declared in the header, so a new view type needs a case in ViewTypeName
 * and a decision about each table.
 */
#include "ui/Core/ModuleCreateOptions.h"

#include <algorithm>

std::string ViewTypeName(ViewType type) {
    switch (type) {
        case ViewType::None:
            return "None";
        case ViewType::DisplayObj:
            return "DisplayObj";
        case ViewType::BaseView:
            return "BaseView";
        case ViewType::BasePanel:
            return "BasePanel";
        case ViewType::WindowPanel:
            return "WindowPanel";
        case ViewType::WindowT2Panel:
            return "WindowT2Panel";
        case ViewType::FirstPanel:
            return "FirstPanel";
        case ViewType::FullPanel:
            return "FullPanel";
        case ViewType::FullT2Panel:
            return "FullT2Panel";
        case ViewType::FullT3Panel:
            return "FullT3Panel";
        case ViewType::BaseRender:
            return "BaseRender";
        case ViewType::TabNavPanel:
            return "TabNavPanel";
        case ViewType::TabNavFullPanel:
            return "TabNavFullPanel";
        case ViewType::TabNavMainView:
            return "TabNavMainView";
        case ViewType::TabNavSubView:
            return "TabNavSubView";
        case ViewType::自定义:
            return "自定义";
        case ViewType::NotifyPanel:
            return "NotifyPanel";
    }
    // The switch has no default, so a value outside the enumeration, such as 17, falls out to here
    // and becomes "17".
    return std::to_string(static_cast<int32_t>(type));
}

// autoLoad is not consulted: a BaseRender gives true even while autoLoad is set.
bool ModuleCreateOptions::ForceNotLoad() const {
    return std::find(NOT_LOAD_TYPES.begin(), NOT_LOAD_TYPES.end(), viewType) != NOT_LOAD_TYPES.end();
}

// BaseView, DisplayObj and 自定义 are not in the table, so a custom type gives false whatever base
// class it names.
bool ModuleCreateOptions::IsPanel() const {
    return std::find(PANEL_FAMILY.begin(), PANEL_FAMILY.end(), viewType) != PANEL_FAMILY.end();
}

std::string ModuleCreateOptions::GetViewTypeStr() const {
    if (viewType == ViewType::NotifyPanel) return "BasePanel";
    // The name is returned unchecked, so it is empty while none has been set.
    if (viewType == ViewType::自定义) return 自定义基类;
    return ViewTypeName(viewType);
}
