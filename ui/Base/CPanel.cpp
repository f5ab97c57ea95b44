/*
 * Runs a window frame whose canvas and raycaster are fetched on first use and then kept. Sorting
 * calls go through that canvas, and clicks on the close button reach whichever close callback is
 * set at that moment.
 */
#include "ui/Base/CPanel.h"

#include "ui/Util/VeskUIUtil.h"

engine::Canvas* CPanel::canvas() {
    if (!_canvas) _canvas = VeskUIUtil::AddCanvas(GetGameObject(), 0, 0);
    return _canvas.Get();
}

engine::GraphicRaycaster* CPanel::GraphicRaycaster() {
    // Asking for the raycaster also creates the canvas if needed. A null result is looked up again
    // next time, and callers here check for it.
    if (!_graphicRaycaster) _graphicRaycaster = canvas()->GetGameObject()->GetComponent<engine::GraphicRaycaster>();
    return _graphicRaycaster.Get();
}

int32_t CPanel::SortingOrder() { return canvas()->SortingOrder(); }

void CPanel::SetSortingOrder(int32_t value) {
    engine::Canvas* own = canvas();
    own->SetOverrideSorting(true);
    own->SetSortingOrder(value);
    UIDelegates::Invoke(_onSortingOrderChange, value);
}

bool CPanel::IgnoreReversedGraphics() {
    const engine::GraphicRaycaster* raycaster = GraphicRaycaster();
    return raycaster && raycaster->IgnoreReversedGraphics();
}

void CPanel::SetIgnoreReversedGraphics(bool value) {
    if (engine::GraphicRaycaster* raycaster = GraphicRaycaster()) raycaster->SetIgnoreReversedGraphics(value);
}

void CPanel::ShowClose(bool show) {
    if (CButton* button = btnClose.Get()) button->GetGameObject()->SetActive(show);
}

void CPanel::SetTitle(const std::string& title) {
    if (CLabel* label = txtTitle.Get()) label->SetText(title);
}

void CPanel::Awake() {
    CButton* button = btnClose.Get();
    if (!button) return;
    button->SetSound(CButton::DEFAULT_SOUND);
    const engine::Ref<CPanel> self(this);
    // The handler holds a Ref and tests it, since the button may outlive the panel. It reads
    // _onClose when clicked, so AddClose also works after Awake.
    button->AddClick([self](const engine::PointerEventData&) {
        if (self) UIDelegates::Invoke(self->_onClose);
    });
}

void CPanel::OnDestroy() {
    _onClose = nullptr;
    _onSortingOrderChange = nullptr;
}
