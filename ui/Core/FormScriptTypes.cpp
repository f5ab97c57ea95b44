#include "ui/Core/FormScriptTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/reflect/Registry.h"
#include "ui/Base/CPanel.h"
#include "ui/Core/CCheckBox.h"
#include "ui/Core/CComboBox.h"
#include "ui/Core/CNumStepper.h"
#include "ui/Core/CProgressBar.h"
#include "ui/Core/CRoll.h"
#include "ui/Core/CSlider.h"
#include "ui/Core/CTextInput.h"
#include "ui/Core/CTitleLabel.h"
#include "ui/Core/CToggle.h"
#include "ui/Core/LayoutElementContainer.h"

namespace reflect = engine::reflect;
using engine::Ref;

struct FormScriptTypes {
    static void RegisterChoices(reflect::Registry& r) {
        r.Class<CCheckBox, engine::Toggle>("CCheckBox")
            .Field("label", &CCheckBox::label)
            .Property(
                "_sound", [](const CCheckBox& c) { return c._sound; },
                [](CCheckBox& c, const std::string& v) { c._sound = v; })
            .Serialized()
            .Hidden()
            .Property("Text", &CCheckBox::Text, &CCheckBox::SetText)
            // Scripts set it; reading gives the key back.
            .Property(
                "Sound", [](const CCheckBox& c) { return c._sound; },
                [](CCheckBox& c, const std::string& v) { c.SetSound(v); })
            .Method("SetSelect", &CCheckBox::SetSelect)
            .Method("AddChange", &CCheckBox::AddChange)
            .Method("RemoveChange", &CCheckBox::RemoveChange)
            .Method("OnPointerDown", &CCheckBox::OnPointerDown);

        r.Class<CToggle, engine::UIBehaviour>("CToggle")
            .Field("offFront", &CToggle::offFront)
            .Field("onFront", &CToggle::onFront)
            .Field("duration", &CToggle::duration)
            .Property("IsOn", &CToggle::IsOn, &CToggle::SetIsOn)
            .Method("SetSelect", &CToggle::SetSelect)
            .Method("AddChange", &CToggle::AddChange)
            .Method("AddPreChange", &CToggle::AddPreChange)
            .Method("OnPointerClick", &CToggle::OnPointerClick)
            .Method("OnPointerDown", &CToggle::OnPointerDown)
            .Method("OnPointerUp", &CToggle::OnPointerUp);
    }

    static void RegisterValues(reflect::Registry& r) {
        r.Class<CSlider, engine::Slider>("CSlider")
            .Method("AddChange", &CSlider::AddChange)
            // The callback it is given is not looked at; it may be left out.
            .Method("RemoveChange", [](CSlider& s) { s.RemoveChange(); })
            .Method("RemoveChange", [](CSlider& s, const UIDelegates::FloatDelegate&) { s.RemoveChange(); });
        r.Class<CScrollBar, engine::Scrollbar>("CScrollBar")
            .Method("AddChange", &CScrollBar::AddChange)
            .Method("RemoveChange", &CScrollBar::RemoveChange);

        r.Class<CProgressBar, engine::Slider>("CProgressBar")
            .Field("label", &CProgressBar::label)
            .Property("Text", &CProgressBar::Text, &CProgressBar::SetText)
            .Method("AddChange", &CProgressBar::AddChange)
            .Method("RemoveChange", &CProgressBar::RemoveChange)
            .Method("SetValueByTween", &CProgressBar::SetValueByTween)
            .Method("StopTween", &CProgressBar::StopTween)
            // The callback may be left out.
            .Method("TweenToOffsetValue", [](CProgressBar& p, int32_t totalOffset,
                                             float endValue) { p.TweenToOffsetValue(totalOffset, endValue, nullptr); })
            .Method("TweenToOffsetValue", &CProgressBar::TweenToOffsetValue);

        r.Class<CTextInput, engine::InputField>("CTextInput")
            .Method("Clear", &CTextInput::Clear)
            .Method("AddChange", &CTextInput::AddChange)
            .Method("RemoveChange", &CTextInput::RemoveChange)
            .Method("AddSubmit", &CTextInput::AddSubmit)
            .Method("RemoveSubmit", &CTextInput::RemoveSubmit)
            .Method("AddEndEdit", &CTextInput::AddEndEdit)
            .Method("RemoveEndEdit", &CTextInput::RemoveEndEdit)
            .Method("AddFocus", &CTextInput::AddFocus)
            .Method("RemoveFocus", &CTextInput::RemoveFocus);

        r.Class<CNumStepper, engine::UIBehaviour>("CNumStepper")
            .Field("btnDown", &CNumStepper::btnDown)
            .Field("btnUp", &CNumStepper::btnUp)
            .Field("btnMax", &CNumStepper::btnMax)
            .Field("inputNum", &CNumStepper::inputNum)
            .Field("step", &CNumStepper::step)
            .Property("Value", &CNumStepper::Value, &CNumStepper::SetValue)
            .Property("Max", &CNumStepper::Max, &CNumStepper::SetMax)
            .Property("Min", &CNumStepper::Min, &CNumStepper::SetMin)
            .Method("SetMinMaxValue", &CNumStepper::SetMinMaxValue)
            .Method("AddChange", &CNumStepper::AddChange);
    }

    static void RegisterCombo(reflect::Registry& r) {
        r.Enum<CComboBox::ComboStyle>("CComboBox.ComboStyle")
            .Value("Choose", CComboBox::ComboStyle::Choose)
            .Value("Menu", CComboBox::ComboStyle::Menu);
        r.Enum<CComboBox::Position>("CComboBox.Position")
            .Value("Above", CComboBox::Position::Above)
            .Value("Below", CComboBox::Position::Below);
        r.Class<CComboBox, engine::Component>("CComboBox")
            .Field("button", &CComboBox::button)
            .Field("arrowSprite", &CComboBox::arrowSprite)
            .Field("isFixListHeigth", &CComboBox::isFixListHeigth)
            .Field("list", &CComboBox::list)
            .Field("style", &CComboBox::style)
            .Property(
                "_pos", [](const CComboBox& c) { return c._pos; },
                [](CComboBox& c, CComboBox::Position v) { c._pos = v; })
            .Serialized()
            .Hidden()
            .Field("duration", &CComboBox::duration)
            .Field("maxHeight", &CComboBox::maxHeight)
            .Property("Pos", &CComboBox::Pos, &CComboBox::SetPos)
            .Property("Text", &CComboBox::Text, &CComboBox::SetText)
            .Property("SelectIndex", &CComboBox::SelectIndex, &CComboBox::SetSelectIndex)
            .Property("LuaItemRender", &CComboBox::LuaItemRender,
                      [](CComboBox& c, CList::ScriptTablePtr v) { c.SetLuaItemRender(std::move(v)); })
            .Property("ItemRender", &CComboBox::ItemRender, &CComboBox::SetItemRender)
            .Property("LuaDataProvider", &CComboBox::LuaDataProvider, &CComboBox::SetLuaDataProvider)
            .Property("DataProvider", &CComboBox::DataProvider,
                      [](CComboBox& c, CList::DataList v) { c.SetDataProvider(std::move(v)); })
            .Method("AddSelect", &CComboBox::AddSelect)
            .Method("RemoveSelect", &CComboBox::RemoveSelect)
            .Method("AddCloseCallBack", &CComboBox::AddCloseCallBack)
            .Method("OnSelect", &CComboBox::OnSelect)
            .Method("OnDeselect", &CComboBox::OnDeselect);
    }

    static void RegisterFrames(reflect::Registry& r) {
        r.Class<CPanel, engine::UIBehaviour>("CPanel")
            .Field("btnClose", &CPanel::btnClose)
            .Field("txtTitle", &CPanel::txtTitle)
            .Field("size", &CPanel::size)
            .Property("canvas", [](CPanel& p) { return Ref<engine::Canvas>(p.canvas()); })
            .Property("GraphicRaycaster", [](CPanel& p) { return Ref<engine::GraphicRaycaster>(p.GraphicRaycaster()); })
            .Property("SortingOrder", &CPanel::SortingOrder, &CPanel::SetSortingOrder)
            .Property("IgnoreReversedGraphics", &CPanel::IgnoreReversedGraphics, &CPanel::SetIgnoreReversedGraphics)
            .Method("ShowClose", &CPanel::ShowClose)
            .Method("SetTitle", &CPanel::SetTitle)
            .Method("AddClose", &CPanel::AddClose)
            .Method("RemoveClose", &CPanel::RemoveClose)
            .Method("AddSortingOrderChange", &CPanel::AddSortingOrderChange)
            .Method("RemoveSortingOrderChange", &CPanel::RemoveSortingOrderChange);

        r.Class<CTitleLabel, engine::UIBehaviour>("CTitleLabel")
            .Field("firstLabel", &CTitleLabel::firstLabel)
            .Field("surplusLabel", &CTitleLabel::surplusLabel)
            // Cut number first: the text's setter splits with it.
            .Property("CutNum", &CTitleLabel::CutNum, &CTitleLabel::SetCutNum)
            .Serialized()
            .Property("Text", &CTitleLabel::Text, [](CTitleLabel& t, const std::string& v) { t.SetText(v); })
            .Serialized()
            .Method("ProcessLabel", &CTitleLabel::ProcessLabel);

        using Type = LayoutElementContainer::Type;
        r.Enum<Type>("LayoutElementContainer.Type")
            .Value("Original", Type::Original)
            .Value("GoodsImage", Type::GoodsImage)
            .Value("HeadImage", Type::HeadImage)
            .Value("EquipImage", Type::EquipImage)
            .Value("MonsterHeadImage", Type::MonsterHeadImage)
            .Value("PetHeadImage", Type::PetHeadImage);
        r.Class<LayoutElementContainer, engine::UIBehaviour>("LayoutElementContainer")
            .Field("layoutType", &LayoutElementContainer::layoutType)
            .Property("SelfTransform",
                      [](LayoutElementContainer& l) { return Ref<engine::RectTransform>(l.SelfTransform()); })
            .Property("Size", &LayoutElementContainer::Size, &LayoutElementContainer::SetSize)
            .Property("Width", &LayoutElementContainer::Width, &LayoutElementContainer::SetWidth)
            .Property("Height", &LayoutElementContainer::Height, &LayoutElementContainer::SetHeight)
            .Property("minWidth", &LayoutElementContainer::MinWidth)
            .Property("minHeight", &LayoutElementContainer::MinHeight)
            .Property("preferredWidth", &LayoutElementContainer::PreferredWidth)
            .Property("preferredHeight", &LayoutElementContainer::PreferredHeight)
            .Property("flexibleWidth", &LayoutElementContainer::FlexibleWidth)
            .Property("flexibleHeight", &LayoutElementContainer::FlexibleHeight)
            .Property("layoutPriority", &LayoutElementContainer::LayoutPriority)
            .Method("CalculateLayoutInputHorizontal", &LayoutElementContainer::CalculateLayoutInputHorizontal)
            .Method("CalculateLayoutInputVertical", &LayoutElementContainer::CalculateLayoutInputVertical);

        using VeskUI::Script::Core::CRoll;
        r.Class<CRoll, engine::UIBehaviour>("VeskUI.Script.Core.CRoll")
            .ScriptVisible(false)
            .Field("speed", &CRoll::speed)
            .Field("target", &CRoll::target)
            .Field("stayTime", &CRoll::stayTime)
            .Field("isPingPong", &CRoll::isPingPong);
    }
};

namespace Qy {

void RegisterFormScriptTypes(reflect::Registry& registry) {
    FormScriptTypes::RegisterChoices(registry);
    FormScriptTypes::RegisterValues(registry);
    FormScriptTypes::RegisterCombo(registry);
    FormScriptTypes::RegisterFrames(registry);
}

}  // namespace Qy
