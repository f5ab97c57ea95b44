#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CList.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/UIDelegates.h"

struct FormScriptTypes;

// A drop-down: the button shows the choice, the list (a CList) folds open below or above it on the
// "Top" sorting layer and folds shut after a choice or a press elsewhere. In Choose style the
// chosen item's text replaces the button's and choosing it again is silent; in Menu style every
// choice is reported and the text stays.
class CComboBox : public engine::Component, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    enum class ComboStyle : int32_t { Choose = 0, Menu = 1 };
    enum class Position : int32_t { Above = 0, Below = 1 };

    static constexpr const char* LIST_LAYER = "Top";
    static constexpr int32_t LIST_ORDER = 30000;

    engine::Ref<CButton> button;
    engine::Ref<CSprite> arrowSprite;
    // The list's height as the template has it, whatever the data.
    bool isFixListHeigth = false;
    engine::Ref<CList> list;
    ComboStyle style = ComboStyle::Choose;
    // Seconds the list takes to fold open or shut.
    float duration = 0.15f;
    // The list's highest height; 0 or less: none.
    float maxHeight = 0;

    Position Pos() const { return _pos; }
    void SetPos(Position value);
    std::string Text() const;
    void SetText(const std::string& value);
    int32_t SelectIndex() const;
    void SetSelectIndex(int32_t value);
    const CList::DataList& DataProvider() const { return _dataProvider; }
    // Hands the data to the list and, unless the height is fixed, fits the list's height to it; in
    // Choose style the first item becomes the list's selection, silently.
    void SetDataProvider(CList::DataList value);
    // The list's script table; setting hands the table's array values to DataProvider.
    CList::ScriptTablePtr LuaDataProvider() const;
    void SetLuaDataProvider(const CList::ScriptTablePtr& value);
    CList::ScriptTablePtr LuaItemRender() const;
    void SetLuaItemRender(CList::ScriptTablePtr value);
    // A fresh instance of the list's native render type; setting takes the type of the one given.
    CList::RenderPtr ItemRender() const;
    void SetItemRender(const CList::RenderPtr& value);
    // The height the list takes for `count` items (mask offsets, cells and the pads between them),
    // never below 0, at most maxHeight when that is above 0.
    float ListHeight(int32_t count) const;

    void AddSelect(UIDelegates::ObjectDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void AddCloseCallBack(UIDelegates::VoidDelegate callback) { _onCloseCallBack = std::move(callback); }

    // Folds the list shut at once, without a tween.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // The text a data item shows: a script table's "label", a ComboBoxBaseVO's label, else the
    // item's own text form.
    static std::string ItemText(const engine::reflect::ScriptValue& item);

    void OnSelect(engine::BaseEventData&) override {}
    // A press on another object folds the list; one on nothing, or on the button, does not.
    void OnDeselect(engine::BaseEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct FormScriptTypes;

    void OnButtonClick();
    void OnListSelect(int32_t index);
    void ListenToList();
    void Expand();
    void Shrink();
    void Fold(bool open);
    void ResetArrow();
    engine::RectTransform* Container() const;

    Position _pos = Position::Below;
    bool _isOpen = false;
    int32_t _preSelect = -1;
    UIDelegates::ObjectDelegate _onSelect;
    UIDelegates::VoidDelegate _onCloseCallBack;
    CList::DataList _dataProvider;
    engine::Ref<engine::Canvas> _canvas;
};
