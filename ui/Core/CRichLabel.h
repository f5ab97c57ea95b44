#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventData.h"
#include "ui/Core/CEmoji.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CSpriteAnimation.h"
#include "ui/Core/UIDelegates.h"

struct FontScriptTypes;
class CButton;
class CRichLabel;

enum class HtmlType : int32_t { Image = 0, Link = 1, Emoji = 2 };

// Where an inline sprite sits on its line.
enum class RichAlignType : int32_t { Bottom = 0, Center = 1, Top = 2 };

// One image, link or emoji of a rich label's text. `startIndex` is the placeholder's (or the link
// content's) first UTF-16 index in the built text; `localPosition` the placeholder's bottom centre.
class HtmlSymbol {
public:
    explicit HtmlSymbol(HtmlType kind) : type(kind) {}
    virtual ~HtmlSymbol() = default;

    HtmlType type;
    int32_t size = 0;
    int32_t startIndex = 0;
    float lineHeight = 0;
    float selfHeight = 0;
    engine::Vector3 localPosition;

    virtual void Show() {}
    virtual void Hide() {}
    virtual void Dispose() {}
    virtual void AdjustPosition(RichAlignType) {}
};

// The sprite of an image or emoji symbol: a child "CSprite" of the label, bottom-centre pivot.
class SpriteSymbol : public HtmlSymbol, public std::enable_shared_from_this<SpriteSymbol> {
public:
    using HtmlSymbol::HtmlSymbol;

    float scale = 1;
    engine::Ref<CSprite> sprite;

    // Raised from `localPosition` by the alignment on the line.
    void AdjustPosition(RichAlignType align) override;

protected:
    void Deactivate();
};

class ImageSymbol : public SpriteSymbol {
public:
    ImageSymbol() : SpriteSymbol(HtmlType::Image) {}

    std::string src;
    // Handed to the image callback; " " is an image that takes no clicks.
    std::string click;
    UIDelegates::StringDelegate _onClick;
    engine::Ref<CButton> _button;

    void Show() override;
    void Hide() override;
    void Dispose() override;
};

class LinkSymbol : public HtmlSymbol {
public:
    LinkSymbol() : HtmlSymbol(HtmlType::Link) {}

    std::string linkStr;
    std::string content;
    // In the label's local space, one per line the link reaches.
    std::vector<engine::Rect> linkRects;

    void Hide() override;
    void Dispose() override;
};

class EmojiSymbol : public SpriteSymbol {
public:
    static constexpr const char* EMOJI_TEMPLATE = "UI/EMoji/Templates/CEmoji";

    EmojiSymbol() : SpriteSymbol(HtmlType::Emoji) {}

    std::string name;
    std::shared_ptr<Emoji> _emoji;
    engine::Ref<CSpriteAnimation> _spriteAnimation;

    // Asks for the emoji table every time; the table's atlas and the animation show once it is there.
    void Show() override;
    void Hide() override;
    void Dispose() override;

private:
    void OnTable(engine::Object* table, const std::string& asked);
};

// The toolkit's label with a small markup: inline images (<img>), links (<a>) and animated emoji
// (<emo>), built with HtmlUtil. The tags leave the displayed text, an ideographic space holds each
// image's or emoji's place, and each time the text is laid out the sprites move over their places
// and the links get their click rectangles.
class CRichLabel : public CLabel,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    using AlignType = RichAlignType;

    const std::string& HtmlText() const { return _htmlText; }
    // A different markup builds the displayed text and the symbols again.
    void SetHtmlText(const std::string& value);
    AlignType Align() const { return _align; }
    void SetAlign(AlignType value) { _align = value; }

    void AddLink(UIDelegates::StringDelegate callback) { _onLink = std::move(callback); }
    void RemoveLink() { _onLink = nullptr; }
    void AddImageClick(UIDelegates::StringDelegate callback) { _onImageClick = std::move(callback); }
    void RemoveImageClick() { _onImageClick = nullptr; }

    // The symbols of the current text, in markup order.
    const std::vector<std::shared_ptr<HtmlSymbol>>& Symbols() const { return _htmlSymbols; }

    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
    // A click inside a link's rectangle calls the link callback with its link string.
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void OnDestroy() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    friend struct FontScriptTypes;

    void Parse();
    std::shared_ptr<HtmlSymbol> Take(HtmlType type);
    // A new child "CSprite" for an image or emoji symbol.
    void MakeSprite(const std::shared_ptr<SpriteSymbol>& symbol);
    void OnImageClick(const std::string& click);
    void PlaceSymbols();

    AlignType _align = AlignType::Bottom;
    std::vector<std::shared_ptr<HtmlSymbol>> _htmlSymbols;
    std::vector<std::shared_ptr<HtmlSymbol>> _imagePool, _emojiPool, _linkPool;
    std::string _builder;
    std::string _htmlText;
    bool _hasLink = false;
    UIDelegates::StringDelegate _onLink;
    UIDelegates::StringDelegate _onImageClick;
};
