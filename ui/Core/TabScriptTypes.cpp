/*
 * Describes the tab controls to the reflection registry, so that scripts and templates reach them
 * by string name. Builder chains bind those names to member pointers or to small lambdas; a lambda
 * stands where an overload has to be picked or an argument or result converted. The three
 * registering functions keep no state of their own and only write into the registry they are
 * given. One entry point runs them in a fixed order: groups, buttons, navigation.
 */
#include "ui/Core/TabScriptTypes.h"

#include <cstdint>
#include <string>

#include "engine/reflect/Registry.h"
#include "ui/Base/CTabNavigation.h"
#include "ui/Core/CTabBar.h"
#include "ui/Core/CToggleGroup.h"

namespace reflect = engine::reflect;
using engine::Ref;

// Static functions only, so no instance is needed; the parts share nothing but the registry passed
// in.
struct TabScriptTypes {
    static void RegisterGroups(reflect::Registry& r) {
        // The second template argument names the base type. Callers look the strings up, so
        // changing one breaks its users, while renaming the C++ member behind it does not. "Add"
        // is bound three times and told apart by its arguments: none, an index, or an index with a
        // label. At and Add results are wrapped in Ref<engine::Toggle>, so scripts get the engine
        // type. "get_Item" is bound as a method first and then named as the indexer.
        r.Class<CToggleGroup, engine::ToggleGroup>("CToggleGroup")
            .Field("columns", &CToggleGroup::columns)
            .Field("pad", &CToggleGroup::pad)
            .Field("toggleRender", &CToggleGroup::toggleRender)
            .Field("toggleList", &CToggleGroup::toggleList)
            .Field("autoLayout", &CToggleGroup::autoLayout)
            .Property("SelectIndex", &CToggleGroup::SelectIndex, &CToggleGroup::SetSelectIndex)
            // The reflection has no write-only property: reading gives the key back.
            .Property("TabSound", &CToggleGroup::TabSound, &CToggleGroup::SetTabSound)
            .Method("SetSelect", &CToggleGroup::SetSelect)
            .Method("ResetSelect", &CToggleGroup::ResetSelect)
            .Method("AddSelect", &CToggleGroup::AddSelect)
            .Method("RemoveSelect", &CToggleGroup::RemoveSelect)
            .Method("AddDoubleSelect", &CToggleGroup::AddDoubleSelect)
            .Method("RemoveDoubleSelect", &CToggleGroup::RemoveDoubleSelect)
            // group[i], 0-based as natively.
            .Method("get_Item", [](const CToggleGroup& g, int32_t index) { return Ref<engine::Toggle>(g.At(index)); })
            .Indexer("get_Item")
            .Method("Add", [](CToggleGroup& g) { return Ref<engine::Toggle>(g.Add()); })
            .Method("Add", [](CToggleGroup& g, int32_t index) { return Ref<engine::Toggle>(g.Add(index)); })
            .Method("Add", [](CToggleGroup& g, int32_t index,
                              const std::string& label) { return Ref<engine::Toggle>(g.Add(index, label)); })
            .Method("SetLabel", &CToggleGroup::SetLabel)
            .Method("Remove", &CToggleGroup::Remove)
            .Method("RemoveAll", &CToggleGroup::RemoveAll)
            .Method("SetVisible", &CToggleGroup::SetVisible)
            .Method("Reposition", &CToggleGroup::Reposition);

        // Lists only what the tab group adds; the rest comes through the base CToggleGroup,
        // described just above.
        r.Class<CTabGroup, CToggleGroup>("CTabGroup")
            .Method("ShowRedTip", &CTabGroup::ShowRedTip)
            .Method("SetTabBarLabel", &CTabGroup::SetTabBarLabel)
            .Method("SetTabBarLabelList", [](CTabGroup& g, const CTabNavigation::ScriptTablePtr& labels) {
                // A null table leaves the labels as they are. Any other table, an empty one
                // included, is passed on as its item list.
                if (labels) g.SetTabBarLabelList(labels->Items());
            });
    }

    static void RegisterButtons(reflect::Registry& r) {
        // The keys repeat the member names letter for letter, redTipTransfrom, normaltTipPos and
        // nomalLabelColor included, and a lookup has to use that same spelling. The button effect
        // switch is exposed twice: "_openButtonEffect" reads and writes the field directly, while
        // "OpenButtonEffect" goes through the getter and setter. Serialized and Hidden stand
        // directly behind the property they mark, so move them together with it.
        r.Class<CTabBar, CCheckBox>("CTabBar")
            .Field("redTip", &CTabBar::redTip)
            .Field("redTipTransfrom", &CTabBar::redTipTransfrom)
            .Field("normalLabelPos", &CTabBar::normalLabelPos)
            .Field("selectLabelPos", &CTabBar::selectLabelPos)
            .Field("normaltTipPos", &CTabBar::normaltTipPos)
            .Field("selectTipPos", &CTabBar::selectTipPos)
            .Field("nomalLabelColor", &CTabBar::nomalLabelColor)
            .Field("selectLabelColor", &CTabBar::selectLabelColor)
            .Field("checkMarkObject", &CTabBar::checkMarkObject)
            .Property(
                "_openButtonEffect", [](const CTabBar& t) { return t._openButtonEffect; },
                [](CTabBar& t, bool v) { t._openButtonEffect = v; })
            .Serialized()
            .Hidden()
            .Property("OpenButtonEffect", &CTabBar::OpenButtonEffect, &CTabBar::SetOpenButtonEffect)
            .Method("SetTabBarLabel", &CTabBar::SetTabBarLabel)
            .Method("ShowRedTip", &CTabBar::ShowRedTip);

        // Select and Deselect are bound as fields here, unlike the methods with similar names on
        // the groups and the navigation.
        r.Class<CTabSelectedEffect, engine::Component>("CTabSelectedEffect")
            .Field("ShowEffect", &CTabSelectedEffect::ShowEffect)
            .Field("Select", &CTabSelectedEffect::Select)
            .Field("Deselect", &CTabSelectedEffect::Deselect);
    }

    static void RegisterNavigation(reflect::Registry& r) {
        using Nav = CTabNavigation;
        // The enum is nested in the class, and its registered name spells that nesting with a dot.
        r.Enum<Nav::BindMode>("CTabNavigation.BindMode")
            .Value("Directly", Nav::BindMode::Directly)
            .Value("ByLoad", Nav::BindMode::ByLoad);
        // "AddView" has four forms: the view is a script table or a native view pointer, each with
        // or without an asset name. The typed lambda parameters pick the native overload, since
        // the bare member name would be ambiguous. ViewList and SelfTransform have a getter only,
        // so they cannot be assigned. SetTabBarLabelList is bound straight to the member, whereas
        // the tab group unwraps the table first.
        r.Class<Nav, engine::UIBehaviour>("CTabNavigation")
            .Field("mode", &Nav::mode)
            .Field("tabBars", &Nav::tabBars)
            .Field("templateList", &Nav::templateList)
            .Field("shieldMaskTemplate", &Nav::shieldMaskTemplate)
            .Field("shieldMaskPos", &Nav::shieldMaskPos)
            .Property("ViewList", &Nav::ViewList)
            .Property("SelfTransform", [](const Nav& n) { return Ref<engine::RectTransform>(n.SelfTransform()); })
            .Property("SelectIndex", &Nav::SelectIndex, &Nav::SetSelectIndex)
            .Method("AddView", [](Nav& n, const Nav::ScriptTablePtr& view) { n.AddView(view); })
            .Method("AddView", [](Nav& n, const Nav::ScriptTablePtr& view,
                                  const std::string& assetName) { n.AddView(view, assetName); })
            .Method("AddView", [](Nav& n, const Nav::ViewPtr& view) { n.AddView(view); })
            .Method("AddView",
                    [](Nav& n, const Nav::ViewPtr& view, const std::string& assetName) { n.AddView(view, assetName); })
            .Method("ClearViewList", &Nav::ClearViewList)
            .Method("SetSelect", &Nav::SetSelect)
            .Method("AddSelect", &Nav::AddSelect)
            .Method("RemoveSelect", &Nav::RemoveSelect)
            .Method("AddPreSelect", &Nav::AddPreSelect)
            .Method("AddDoubleSelect", &Nav::AddDoubleSelect)
            .Method("RemoveDoubleSelect", &Nav::RemoveDoubleSelect)
            .Method("SetTabBarLabel", &Nav::SetTabBarLabel)
            .Method("SetTabBarLabelList", &Nav::SetTabBarLabelList)
            .Method("ShowRedTip", &Nav::ShowRedTip)
            .Method("SetVisible", &Nav::SetVisible)
            .Method("SetTabBarsVisible", &Nav::SetTabBarsVisible)
            .Method("SetData", &Nav::SetData)
            .Method("ShieldTab", &Nav::ShieldTab)
            .Method("Refresh", &Nav::Refresh);
    }
};

namespace Qy {

// Fills the caller's registry in place; nothing is returned or kept.
void RegisterTabScriptTypes(reflect::Registry& registry) {
    TabScriptTypes::RegisterGroups(registry);
    TabScriptTypes::RegisterButtons(registry);
    TabScriptTypes::RegisterNavigation(registry);
}

}  // namespace Qy
