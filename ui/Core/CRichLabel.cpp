/*
 * Turns markup into displayed text plus a list of symbols, then keeps those symbols aligned with
 * the text layout. Parse hides the old symbols into per-type pools, scans the markup, takes
 * symbols back out and records where each one starts in the built text. Each mesh rebuild then
 * runs PlaceSymbols, which uses those indices to position sprites and to build the link rectangles
 * that OnPointerClick tests. Sprite sizes and emoji tables arrive through callbacks, which hold
 * weak references and check that their symbol still exists. Symbols have to stay in ascending
 * start order, since placement walks the lines forward only.
 */
#include "ui/Core/CRichLabel.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Utf16.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Core/HtmlUtil.h"
#include "ui/Util/VeskUIUtil.h"

namespace {

// An image path from other players' text names one folder under "UI/": its atlas part (before
// the first '.') is not empty and holds no folder separator or control character.
bool SafeImagePath(std::string_view src) {
    // Without a '.', find returns npos and the whole path counts as the atlas part. "Common.icon"
    // gives "Common"; a path starting with '.' gives an empty part and is refused.
    const std::string_view atlas = src.substr(0, src.find('.'));
    if (atlas.empty()) return false;
    for (const char c : atlas) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and count as control characters, refusing non-ASCII atlas names.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    }
    return true;
}

// An optional group that took no part in the match has no usable offsets, so it reads as empty
// text.
std::string_view GroupView(std::string_view text, const engine::Regex::Span& span) {
    return span.Matched() ? text.substr(span.begin, span.Length()) : std::string_view();
}

}  // namespace

// ---- Symbols

void SpriteSymbol::AdjustPosition(RichAlignType align) {
    // Runs both when the native size arrives and when the text is laid out, so whichever comes
    // last applies the alignment with both heights known. With a line height of 30 and a sprite of
    // 40 at scale 0.5, Center raises by 5 and Top by 10. A sprite taller than its line gets a
    // negative raise and moves down.
    CSprite* s = sprite.Get();
    if (!s) return;
    float raise = 0;
    if (align == RichAlignType::Center) {
        raise = (lineHeight - selfHeight * scale) * 0.5f;
    } else if (align == RichAlignType::Top) {
        raise = lineHeight - selfHeight * scale;
    }
    s->GetTransform()->SetLocalPosition({localPosition.x, localPosition.y + raise, localPosition.z});
}

void SpriteSymbol::Deactivate() {
    if (CSprite* s = sprite.Get()) s->GetGameObject()->SetActive(false);
}

void ImageSymbol::Show() {
    CSprite* s = sprite.Get();
    if (!s) return;
    s->SetPath(src);
    s->SetNativeSize();
    const bool clickable = click != HtmlUtil::EMPTY_CLICK;
    s->SetRaycastTarget(clickable);
    engine::GameObject* go = s->GetGameObject();
    if (clickable) {
        // The button stays with the symbol through the pool, so the handler is added once. It
        // reads `click` when the click happens, and so sends the value of the symbol's current
        // use.
        if (!_button) {
            _button = go->GetComponent<CButton>();
            if (!_button) _button = go->AddComponent<CButton>();
            std::weak_ptr<ImageSymbol> weak = std::static_pointer_cast<ImageSymbol>(shared_from_this());
            _button->AddClick([weak](const engine::PointerEventData&) {
                if (const std::shared_ptr<ImageSymbol> self = weak.lock())
                    UIDelegates::Invoke(self->_onClick, self->click);
            });
        }
        _button->SetEnabled(true);
        _button->SetOpenButtonEffect(true);
        if (auto* effect = go->GetComponent<CButtonEffect>()) effect->orginScale = {scale, scale, scale};
    }
    s->GetTransform()->SetLocalScale({scale, scale, scale});
    go->SetActive(true);
}

void ImageSymbol::Hide() {
    src.clear();
    scale = 1;
    // Show enables the button for clickable images but never disables it, so this is what keeps a
    // reused image with a click of " " from still having an active button.
    if (_button) _button->SetEnabled(false);
    Deactivate();
}

void ImageSymbol::Dispose() {
    _onClick = nullptr;
    if (CButton* button = _button.Get()) button->RemoveClick();
    _button = nullptr;
    sprite = nullptr;
}

void LinkSymbol::Hide() {
    linkStr.clear();
    content.clear();
    linkRects.clear();
}

void LinkSymbol::Dispose() {
    linkRects.clear();
    linkRects.shrink_to_fit();
}

void EmojiSymbol::Show() {
    if (!sprite) return;
    // The load may finish after the symbol is gone, so the callback holds it weakly and keeps its
    // own copy of the name it asked for.
    std::weak_ptr<EmojiSymbol> weak = std::static_pointer_cast<EmojiSymbol>(shared_from_this());
    const std::string asked = name;
    // Asked at every show and never given back: the table stays loaded, as atlases do.
    VeskUIAgent::LoadUITemplate(EMOJI_TEMPLATE, [weak, asked](const std::shared_ptr<ItemVo>& vo) {
        const std::shared_ptr<EmojiSymbol> self = weak.lock();
        if (!self || !vo || !vo->getObject) return;
        self->OnTable(vo->getObject(), asked);
    });
}

void EmojiSymbol::OnTable(engine::Object* table, const std::string& asked) {
    auto* go = dynamic_cast<engine::GameObject*>(table);
    CSprite* s = sprite.Get();
    // A result for a symbol hidden or reused since it asked is not this symbol's any more.
    if (!go || !s || name != asked) return;
    CEmoji* emojis = go->GetComponent<CEmoji>();
    // A table without a CEmoji component ends in the same "not found" branch as an unknown name.
    // Past that branch `emojis` is therefore known to be non-null.
    std::shared_ptr<Emoji> emoji = emojis ? emojis->GetEmoji(name) : nullptr;
    if (!emoji) {
        VeskUIAgent::Info("找不到表情：" + name, false);
        return;
    }
    _emoji = emoji;
    s->SetAtlas(emojis->atlas.Get());
    s->SetNativeSize();
    s->GetTransform()->SetLocalScale({scale, scale, scale});
    s->GetGameObject()->SetActive(true);
    if (!_spriteAnimation) {
        _spriteAnimation = s->GetGameObject()->GetComponent<CSpriteAnimation>();
        if (!_spriteAnimation) _spriteAnimation = s->GetGameObject()->AddComponent<CSpriteAnimation>();
    }
    _spriteAnimation->SetLoop(true);
    _spriteAnimation->SetFramesPerSecond(emoji->fps);
    _spriteAnimation->SetNamePrefix(emoji->prefix);
}

void EmojiSymbol::Hide() {
    // Clearing the name also makes OnTable drop a result that arrives while the symbol is pooled.
    name.clear();
    scale = 1;
    Deactivate();
}

void EmojiSymbol::Dispose() {
    _emoji = nullptr;
    sprite = nullptr;
    _spriteAnimation = nullptr;
}

// ---- The label

void CRichLabel::SetHtmlText(const std::string& value) {
    if (value == _htmlText) return;
    _htmlText = value;
    Parse();
}

// Reuses the most recently pooled symbol of the type before making a new one. Callers downcast the
// result statically, so each pool may hold symbols of its own type only.
std::shared_ptr<HtmlSymbol> CRichLabel::Take(HtmlType type) {
    auto& pool = type == HtmlType::Image ? _imagePool : type == HtmlType::Emoji ? _emojiPool : _linkPool;
    if (!pool.empty()) {
        std::shared_ptr<HtmlSymbol> symbol = std::move(pool.back());
        pool.pop_back();
        return symbol;
    }
    if (type == HtmlType::Link) return std::make_shared<LinkSymbol>();
    if (type == HtmlType::Image) {
        auto image = std::make_shared<ImageSymbol>();
        MakeSprite(image);
        engine::Ref<CRichLabel> self(this);
        image->_onClick = [self](const std::string& click) {
            if (CRichLabel* label = self.Get()) label->OnImageClick(click);
        };
        return image;
    }
    auto emoji = std::make_shared<EmojiSymbol>();
    MakeSprite(emoji);
    return emoji;
}

void CRichLabel::MakeSprite(const std::shared_ptr<SpriteSymbol>& symbol) {
    engine::RectTransform* rect = VeskUIUtil::CreateSceneObject(GetGameObject(), "CSprite");
    rect->SetLocalRotation(engine::Quaternion::Identity());
    rect->SetLocalScale({1, 1, 1});
    auto* sprite = rect->GetGameObject()->AddComponent<CSprite>();
    sprite->showWhiteSource = false;
    // With the pivot at the bottom centre, a symbol's `localPosition` is the point the sprite
    // stands on, and the alignment only has to add height.
    rect->SetPivot({0.5f, 0});
    sprite->autoSnap = true;
    engine::Ref<CRichLabel> self(this);
    std::weak_ptr<SpriteSymbol> weak = symbol;
    sprite->AddNativeSize([self, weak](const engine::Vector2& size) {
        const std::shared_ptr<SpriteSymbol> owner = weak.lock();
        CRichLabel* label = self.Get();
        if (!owner || !label) return;
        owner->selfHeight = size.y;
        owner->AdjustPosition(label->_align);
    });
    symbol->sprite = sprite;
}

void CRichLabel::OnImageClick(const std::string& click) {
    engine::Console::Log(click);
    UIDelegates::Invoke(_onImageClick, click);
}

void CRichLabel::Parse() {
    _builder.clear();
    _hasLink = false;
    // Recycling comes before the scan so that the new markup can reuse these sprites. Hide runs
    // first, because a pooled symbol has to be inactive and cleared of its old content.
    for (const std::shared_ptr<HtmlSymbol>& symbol : _htmlSymbols) {
        symbol->Hide();
        auto& pool = symbol->type == HtmlType::Image   ? _imagePool
                     : symbol->type == HtmlType::Emoji ? _emojiPool
                                                       : _linkPool;
        pool.push_back(symbol);
    }
    _htmlSymbols.clear();

    const std::string_view markup = _htmlText;
    const engine::Regex& all = *HtmlUtil::allReg();
    const int32_t fontSize = FontSize();
    // The builder holds UTF-8 bytes while the layout is indexed in UTF-16 units, so its byte size
    // can't serve as an index: an ideographic space is three bytes but one unit.
    int32_t units = 0;  // the builder's length in UTF-16 units
    const auto append = [this, &units](std::string_view text) {
        _builder.append(text);
        units += engine::utf16::Length(text);
    };
    engine::Regex::Spans g;
    size_t from = 0;
    // Every tag starts with '<': trying the pattern only there finds the same leftmost matches.
    size_t at = markup.find('<');
    while (at != std::string_view::npos) {
        if (!all.MatchAt(markup, at, g)) {
            // Only the search position moves on; `from` stays, so a '<' that starts no tag is
            // later copied as plain text.
            at = markup.find('<', at + 1);
            continue;
        }
        const engine::Regex::Span& whole = g[0];
        append(markup.substr(from, whole.begin - from));
        // The extra step past an empty match keeps the scan moving forward.
        from = whole.end > whole.begin ? whole.end : whole.end + 1;
        at = markup.find('<', from);
        const std::string_view tag = markup.substr(whole.begin, whole.Length());
        const int32_t start = units;
        if (g[5].Matched()) {
            _hasLink = true;
            auto link = std::static_pointer_cast<LinkSymbol>(Take(HtmlType::Link));
            link->size = fontSize;
            link->linkStr.assign(GroupView(markup, g[5]));
            link->content.assign(GroupView(markup, g[6]));
            link->startIndex = start;
            _htmlSymbols.push_back(link);
            // The content goes in as it stands; the scan resumes after the whole match, so tags
            // inside a link are not turned into symbols.
            append(link->content);
            continue;
        }
        // Which alternative matched tells the kind: groups 1-4 the image's, 7-9 the emoji's.
        const bool image = g[1].Matched();
        const std::optional<float> scale = HtmlUtil::ParseScale(GroupView(markup, image ? g[2] : g[8]));
        const std::optional<int32_t> size = HtmlUtil::ParseSize(GroupView(markup, image ? g[3] : g[9]));
        // Both refusals come before Take, so a rejected tag uses up no symbol and leaves nothing
        // to return to a pool.
        if (!scale || !size) {
            engine::Console::Warning("CRichLabel: a scale or size out of range, left as text: " + std::string(tag));
            append(tag);
            continue;
        }
        if (image && !SafeImagePath(GroupView(markup, g[1]))) {
            engine::Console::Warning("CRichLabel: an image path outside the UI atlases, left as text: " +
                                     std::string(tag));
            append(tag);
            continue;
        }
        std::shared_ptr<SpriteSymbol> symbol;
        if (image) {
            auto img = std::static_pointer_cast<ImageSymbol>(Take(HtmlType::Image));
            img->src.assign(GroupView(markup, g[1]));
            img->click.assign(GroupView(markup, g[4]));
            symbol = img;
        } else {
            auto emo = std::static_pointer_cast<EmojiSymbol>(Take(HtmlType::Emoji));
            emo->name.assign(GroupView(markup, g[7]));
            symbol = emo;
        }
        symbol->scale = *scale;
        symbol->size = *size;
        symbol->Show();
        _htmlSymbols.push_back(symbol);
        if (*size == fontSize) {
            symbol->startIndex = start;
            append(HtmlUtil::BLANK);
        } else {
            const std::string digits = std::to_string(*size);
            // The placeholder follows "<size=", the digits and ">", which is 7 units plus the
            // digits. For size 24 at start 10, the index is 10 + 7 + 2 = 19. The append below
            // counts the tags in `units` too, so later indices include them.
            symbol->startIndex = start + 7 + static_cast<int32_t>(digits.size());
            append("<size=" + digits + ">" + HtmlUtil::BLANK + "</size>");
        }
    }
    if (from < markup.size()) append(markup.substr(from));
    // The displayed text itself, not through the text setter: the markup stays what was set.
    _text = _builder;
    // A mesh rebuild is what leads to PlaceSymbols, so the new symbols get their positions through
    // this call.
    SetVerticesDirty();
    SetLayoutDirty();
}

void CRichLabel::OnPopulateMesh(engine::VertexHelper& vh) {
    // The base class goes first, so that placement reads the layout after the mesh has been filled
    // from it.
    CLabel::OnPopulateMesh(vh);
    PlaceSymbols();
}

void CRichLabel::PlaceSymbols() {
    const engine::TextGenerator& layout = GetLayout();
    const auto& chars = layout.Characters();
    const auto& lines = layout.Lines();
    if (chars.empty() || lines.empty()) return;
    const auto charCount = static_cast<int32_t>(chars.size());
    const auto lineCount = static_cast<int32_t>(lines.size());
    // Layout values are divided by this to get the label's local units.
    const float u = PixelsPerUnit();
    const float s = LineSpacing();
    int32_t cursor = 0;
    // The line holding `index`, at or after the cursor, which moves there; -1 when none.
    const auto findLine = [&](int32_t index) {
        for (int32_t i = cursor; i < lineCount; ++i) {
            // A line reaches up to the start of the next one, and the last line takes everything
            // after its start. With lines starting at 0, 12 and 30, index 15 falls on the second.
            if (lines[i].startCharIdx <= index && (i == lineCount - 1 || index < lines[i + 1].startCharIdx)) {
                cursor = i;
                return i;
            }
        }
        return -1;
    };
    for (const std::shared_ptr<HtmlSymbol>& symbol : _htmlSymbols) {
        // Start indices ascend, so once one lies beyond the laid-out characters, the following
        // ones do too.
        if (symbol->startIndex >= charCount || symbol->startIndex < 0) break;
        const int32_t found = findLine(symbol->startIndex);
        int32_t line = found >= 0 ? found : 0;
        float H = lines[line].height, Y = lines[line].topY;
        symbol->lineHeight = s * H / u;
        const engine::UICharInfo& first = chars[symbol->startIndex];
        if (symbol->type != HtmlType::Link) {
            // The centre of the placeholder's width, at the line's bottom edge. With u 2, s 1,
            // cursor x 40, width 20, top 100 and height 30, this gives x 25 and y 35.
            symbol->localPosition = {first.cursorPos.x / u + (first.charWidth / u) * 0.5f, (Y - s * H) / u, 0};
            symbol->AdjustPosition(_align);
            continue;
        }
        auto& link = static_cast<LinkSymbol&>(*symbol);
        link.linkRects.clear();
        const int32_t length = engine::utf16::Length(link.content);
        const int32_t end = std::min(symbol->startIndex + length, charCount);
        // A link with empty content gets no rectangle and can't be clicked.
        if (symbol->startIndex >= end) continue;
        const auto lineEnd = [&](int32_t l) {
            // The index of the line's last character, inclusive. On the last line it is the end of
            // the link's content instead, so the loop below never tries to move past that line.
            return l + 1 < lineCount ? lines[l + 1].startCharIdx - 1 : symbol->startIndex + length - 1;
        };
        int32_t last = lineEnd(line);
        engine::Rect rect(first.cursorPos.x / u, Y / u - H / u, first.charWidth / u, H / u);
        for (int32_t c = symbol->startIndex + 1; c < end; ++c) {
            // Crossing a line end closes the current rectangle and opens one on the next line.
            // With lines starting at 0 and 12, a link of 5 units at index 10 gets one rectangle
            // for 10-11 and another for 12-14. Moving `cursor` along lets the next symbol's search
            // begin on this line.
            if (c > last && line + 1 < lineCount) {
                link.linkRects.push_back(rect);
                line = cursor = line + 1;
                H = lines[line].height;
                Y = lines[line].topY;
                last = lineEnd(line);
                rect = engine::Rect(chars[c].cursorPos.x / u, Y / u - H / u, chars[c].charWidth / u, H / u);
            } else {
                rect.width += chars[c].charWidth / u;
            }
        }
        link.linkRects.push_back(rect);
    }
}

void CRichLabel::OnPointerClick(engine::PointerEventData& eventData) {
    if (!_hasLink) return;
    const engine::RectTransform* rect = GetRectTransform();
    engine::Vector2 local;
    // The link rectangles are in local space, so the screen point is converted before it is
    // compared.
    if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *rect, eventData.position, eventData.PressEventCamera(), local)) {
        return;
    }
    for (const std::shared_ptr<HtmlSymbol>& symbol : _htmlSymbols) {
        if (symbol->type != HtmlType::Link) continue;
        const auto& link = static_cast<const LinkSymbol&>(*symbol);
        for (const engine::Rect& r : link.linkRects) {
            if (r.Contains(local)) {
                // Copied: the callback may set new markup, which reuses this symbol.
                const std::string linkStr = link.linkStr;
                engine::Console::Log(linkStr);
                UIDelegates::Invoke(_onLink, linkStr);
                // Leaving at once is required: the callback may have rebuilt `_htmlSymbols`, which
                // would invalidate both loops.
                return;
            }
        }
    }
}

void CRichLabel::OnDestroy() {
    CLabel::OnDestroy();
    _onLink = nullptr;
    for (const std::shared_ptr<HtmlSymbol>& symbol : _htmlSymbols) symbol->Dispose();
    // Swapping with an empty vector releases the storage as well, which clear() alone would not
    // do.
    std::vector<std::shared_ptr<HtmlSymbol>>().swap(_htmlSymbols);
    _imagePool.clear();
    _emojiPool.clear();
    _linkPool.clear();
}
