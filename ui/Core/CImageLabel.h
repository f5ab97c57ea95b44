#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/CFont.h"
#include "ui/Core/CSprite.h"

struct FontScriptTypes;

// Draws a string as a row of sprites picked through a symbol table: every character position whose
// text starts with a key draws that key's sprite, left to right with `Space` between them. The
// sprites are children "Symbol" of the label, measured from its left edge at mid-height, and are
// kept for reuse.
class CImageLabel : public engine::Component {
public:
    enum class AlignType : int32_t { Left = 0, Center = 1, Right = 2 };

    CFont* Font() const { return _font.Get(); }
    // Another font draws the text again.
    void SetFont(CFont* value);
    float Space() const { return _space; }
    void SetSpace(float value);
    AlignType Align() const { return _align; }
    void SetAlign(AlignType value);
    const std::string& Text() const { return _text; }
    // A new text draws at once while playing, else on the next frame.
    void SetText(const std::string& value);
    engine::RectTransform* SelfTransform();
    float totalLength() const { return _totalLength; }
    void RefreshLabel();

    // The sprites drawn now, in order.
    const std::vector<engine::Ref<CSprite>>& Sprites() const { return _sprites; }

    void Update() override;
    void OnDestroy() override;

private:
    friend struct FontScriptTypes;

    void ApplyText();
    void ProcessSymbols();
    void Reposition();
    CSprite* TakeSprite();

    engine::Ref<CFont> _font;
    float _space = 0;
    AlignType _align = AlignType::Left;
    std::string _text;
    std::vector<engine::Ref<CSprite>> _sprites;
    std::vector<engine::Ref<CSprite>> _spritePool;
    engine::Ref<engine::RectTransform> _selfTransform;
    bool _dataChanged = false;
    float _totalLength = 0;
    float _firstWidth = 0;
    float _lastWidth = 0;
};
