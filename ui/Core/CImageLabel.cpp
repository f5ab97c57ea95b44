#include "ui/Core/CImageLabel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Utf16.h"
#include "ui/Util/VeskUIUtil.h"

void CImageLabel::SetFont(CFont* value) {
    if (_font.Get() == value) return;
    _font = value;
    ApplyText();
}

void CImageLabel::SetSpace(float value) {
    if (value == _space) return;
    _space = value;
    Reposition();
}

void CImageLabel::SetAlign(AlignType value) {
    if (value == _align) return;
    _align = value;
    Reposition();
}

void CImageLabel::SetText(const std::string& value) {
    if (value == _text) return;
    _text = value;
    ApplyText();
}

void CImageLabel::RefreshLabel() { ApplyText(); }

engine::RectTransform* CImageLabel::SelfTransform() {
    if (!_selfTransform) _selfTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
    return _selfTransform.Get();
}

void CImageLabel::ApplyText() {
    _dataChanged = true;
    if (engine::Application::IsPlaying()) ProcessSymbols();
}

void CImageLabel::Update() {
    if (_dataChanged) ProcessSymbols();
}

CSprite* CImageLabel::TakeSprite() {
    while (!_spritePool.empty()) {
        engine::Ref<CSprite> spare = _spritePool.back();
        _spritePool.pop_back();
        if (spare) return spare.Get();
    }
    engine::RectTransform* rect = VeskUIUtil::CreateSceneObject(GetGameObject(), "Symbol");
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalRotation(engine::Quaternion::Identity());
    auto* sprite = rect->GetGameObject()->AddComponent<CSprite>();
    sprite->SetRaycastTarget(false);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    return sprite;
}

void CImageLabel::ProcessSymbols() {
    CFont* font = _font.Get();
    if (!font) return;
    _dataChanged = false;
    const std::u16string text = engine::utf16::FromUtf8(_text);
    const auto textLength = static_cast<int32_t>(text.size());
    _totalLength = 0;
    size_t drawn = 0;
    for (int32_t k = 0; k < textLength; ++k) {
        if (text[static_cast<size_t>(k)] < 32) continue;
        const std::optional<std::string> name = font->MatchSymbol(text, k, textLength);
        if (!name || name->empty()) continue;
        if (drawn == _sprites.size() || !_sprites[drawn]) {
            CSprite* taken = TakeSprite();
            if (drawn == _sprites.size()) {
                _sprites.emplace_back(taken);
            } else {
                _sprites[drawn] = taken;
            }
        }
        CSprite* sprite = _sprites[drawn].Get();
        sprite->SetEnabled(true);
        sprite->SetAtlas(font->atlas.Get());
        sprite->SetSpriteName(*name);
        sprite->SetNativeSize();
        const float width = sprite->Width();
        _totalLength += width + _space;
        if (drawn == 0) _firstWidth = width;
        ++drawn;
    }
    while (_sprites.size() > drawn) {
        engine::Ref<CSprite> spare = _sprites.back();
        _sprites.pop_back();
        if (!spare) continue;
        spare->SetEnabled(false);
        _spritePool.push_back(spare);
    }
    if (textLength == 0) return;
    if (drawn > 0) _lastWidth = _sprites[drawn - 1]->Width();
    _totalLength -= _space;
    Reposition();
}

void CImageLabel::Reposition() {
    engine::RectTransform* self = SelfTransform();
    if (!self || _sprites.empty()) return;
    const float width = self->GetRect().width;
    float x = 0;
    switch (_align) {
        case AlignType::Left:
            x = _firstWidth * 0.5f;
            break;
        case AlignType::Center:
            x = width * 0.5f - _totalLength * 0.5f + _firstWidth * 0.5f;
            break;
        case AlignType::Right:
            // Half the last symbol's width, as the row has always been placed.
            x = width - _totalLength + _lastWidth * 0.5f;
            break;
    }
    float previousWidth = 0;
    for (size_t k = 0; k < _sprites.size(); ++k) {
        CSprite* sprite = _sprites[k].Get();
        if (!sprite) continue;
        const float own = sprite->Width();
        if (k > 0) x += previousWidth * 0.5f + own * 0.5f + _space;
        if (engine::RectTransform* rect = sprite->GetRectTransform()) rect->SetAnchoredPosition3D({x, 0, 0});
        previousWidth = own;
    }
}

void CImageLabel::OnDestroy() {
    _sprites.clear();
    _spritePool.clear();
}
