#include "ui/Core/CComboBox.h"

#include <algorithm>
#include <typeindex>

#include "engine/anim/TweenManager.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/ScriptEntries.h"

namespace {

using engine::reflect::ScriptValue;

const engine::Object* TweenTarget(engine::RectTransform* rect) { return rect; }

}  // namespace

engine::RectTransform* CComboBox::Container() const {
    const CList* drop = list.Get();
    return drop ? drop->GetRectTransform() : nullptr;
}

void CComboBox::SetPos(Position value) {
    _pos = value;
    if (engine::RectTransform* container = Container()) {
        container->SetPivot({0.5f, value == Position::Below ? 1.0f : 0.0f});
    }
}

std::string CComboBox::Text() const {
    const CButton* shown = button.Get();
    return shown ? shown->Text() : std::string();
}

void CComboBox::SetText(const std::string& value) {
    if (CButton* shown = button.Get()) shown->SetText(value);
}

int32_t CComboBox::SelectIndex() const {
    const CList* drop = list.Get();
    return drop ? drop->SelectIndex() : -1;
}

void CComboBox::SetSelectIndex(int32_t value) {
    if (CList* drop = list.Get()) drop->SetSelectIndex(value);
}

std::string CComboBox::ItemText(const ScriptValue& item) {
    if (const std::shared_ptr<engine::reflect::ScriptTable> table = item.Table()) {
        return ScriptEntries::ToText(table->Get("label")).value_or(std::string());
    }
    if (const ComboBoxBaseVO* vo = item.As<ComboBoxBaseVO>()) return vo->label;
    if (const engine::Object* object = item.GetObject()) return object->Name();
    return ScriptEntries::ToText(item).value_or(std::string());
}

CList::ScriptTablePtr CComboBox::LuaDataProvider() const {
    const CList* drop = list.Get();
    return drop ? drop->LuaDataProvider() : nullptr;
}

void CComboBox::SetLuaDataProvider(const CList::ScriptTablePtr& value) {
    SetDataProvider(value ? value->Items() : CList::DataList());
}

CList::ScriptTablePtr CComboBox::LuaItemRender() const {
    const CList* drop = list.Get();
    return drop ? drop->LuaItemRender() : nullptr;
}

void CComboBox::SetLuaItemRender(CList::ScriptTablePtr value) {
    if (CList* drop = list.Get()) drop->SetLuaItemRender(std::move(value));
}

CList::RenderPtr CComboBox::ItemRender() const {
    const CList* drop = list.Get();
    return drop ? drop->NewItemRender() : nullptr;
}

void CComboBox::SetItemRender(const CList::RenderPtr& value) {
    CList* drop = list.Get();
    if (!drop) return;
    // Null is the plain BaseRender, as for the list itself.
    const BaseRender* render = value.get();
    drop->itemRender = render ? engine::reflect::Registry::Global().Find(std::type_index(typeid(*render))) : nullptr;
}

float CComboBox::ListHeight(int32_t count) const {
    const CList* drop = list.Get();
    if (!drop) return 0;
    float h = 0;
    const engine::Mask* mask = drop->mask.Get();
    if (const engine::RectTransform* rect = mask ? mask->GetRectTransform() : nullptr) {
        h = std::max(rect->OffsetMin().y, 0.0f) + std::max(-rect->OffsetMax().y, 0.0f);
    }
    h += (drop->ItemHeight() + drop->pad.y) * static_cast<float>(count) - drop->pad.y;
    // No items with a pad would come out negative.
    h = std::max(h, 0.0f);
    return maxHeight > 0 && h > maxHeight ? maxHeight : h;
}

void CComboBox::SetDataProvider(CList::DataList value) {
    _dataProvider = std::move(value);
    // A new list of choices: its first pick is news even at the index picked last time.
    _preSelect = -1;
    CList* drop = list.Get();
    if (!drop) return;
    drop->SetDataProvider(_dataProvider);
    engine::RectTransform* container = Container();
    if (!isFixListHeigth && container) {
        container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, ListHeight(drop->DataCount()));
    }
    if (style == ComboStyle::Choose && drop->DataCount() > 0) {
        // Silently: the list tells its select slot, which is the combo box's own.
        drop->RemoveSelect();
        drop->SetSelectIndex(0);
        ListenToList();
    }
}

void CComboBox::ListenToList() {
    if (CList* drop = list.Get()) {
        drop->AddSelect([self = engine::Ref<CComboBox>(this)](int32_t index) {
            if (self) self->OnListSelect(index);
        });
    }
}

void CComboBox::OnButtonClick() {
    if (_canvas) {
        _canvas->SetSortingLayerName(LIST_LAYER);
        _canvas->SetSortingOrder(LIST_ORDER);
    }
    if (CList* drop = list.Get()) drop->GetGameObject()->SetActive(true);
    if (CSprite* arrow = arrowSprite.Get()) arrow->GetTransform()->SetLocalEulerAngles({0, 0, 180});
    const bool wasOpen = _isOpen;
    _isOpen = !_isOpen;
    if (wasOpen) {
        Shrink();
    } else {
        Expand();
    }
    engine::EventSystem::Current().SetSelectedGameObject(GetGameObject());
}

void CComboBox::Expand() { Fold(true); }

void CComboBox::Shrink() { Fold(false); }

void CComboBox::Fold(bool open) {
    _isOpen = open;
    engine::RectTransform* container = Container();
    if (!container) return;
    engine::Tweens::Kill(TweenTarget(container));
    const engine::Ref<CComboBox> self(this);
    engine::Tweens::LocalScaleY(*container, open ? 1.0f : 0.0f, duration)->OnComplete([self] {
        // Only a shut box hides its list: a fold that ends open leaves it shown.
        if (!self || self->_isOpen) return;
        self->ResetArrow();
        if (CList* drop = self->list.Get()) drop->GetGameObject()->SetActive(false);
    });
}

void CComboBox::ResetArrow() {
    if (CSprite* arrow = arrowSprite.Get()) arrow->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
}

void CComboBox::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    engine::RectTransform* container = Container();
    // A fold still running would open the shut list's scale again.
    if (container) engine::Tweens::Kill(TweenTarget(container));
    if (CList* drop = list.Get()) drop->GetGameObject()->SetActive(false);
    if (container) container->SetLocalScale({1, 0, 1});
    ResetArrow();
    UIDelegates::Invoke(_onCloseCallBack);
}

void CComboBox::OnDeselect(engine::BaseEventData& eventData) {
    const auto* pointer = dynamic_cast<const engine::PointerEventData*>(&eventData);
    const engine::GameObject* hit = pointer ? pointer->pointerCurrentRaycast.gameObject.Get() : nullptr;
    if (!hit) return;
    const CButton* shown = button.Get();
    if (shown && hit->GetTransform()->IsChildOf(shown->GetTransform())) return;
    Close();
}

void CComboBox::OnListSelect(int32_t index) {
    Shrink();
    const CList* drop = list.Get();
    const ScriptValue item = drop ? drop->GetItemData(index) : ScriptValue();
    if (style == ComboStyle::Menu) {
        UIDelegates::Invoke(_onSelect, item);
        return;
    }
    SetText(ItemText(item));
    if (index == _preSelect) return;
    _preSelect = index;
    UIDelegates::Invoke(_onSelect, item);
}

void CComboBox::Awake() {
    _isOpen = true;
    Close();
    const engine::Ref<CComboBox> self(this);
    if (CButton* shown = button.Get()) {
        shown->AddClick([self](const engine::PointerEventData&) {
            if (self) self->OnButtonClick();
        });
    }
    ListenToList();
    if (CList* drop = list.Get()) _canvas = drop->GetGameObject()->GetComponent<engine::Canvas>();
}

void CComboBox::OnDisable() { Close(); }

void CComboBox::OnDestroy() {
    _dataProvider.clear();
    _onSelect = nullptr;
}
