#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/UIBehaviour.h"
#include "ui/Core/CLabel.h"

// A title drawn by two labels: the first `CutNum` characters (UTF-16 units) in one, the rest in the
// other, so the lead characters can be styled apart. A text too short to split leaves both as
// they were.
class CTitleLabel : public engine::UIBehaviour {
public:
    engine::Ref<CLabel> firstLabel;
    engine::Ref<CLabel> surplusLabel;

    const std::string& Text() const { return _text; }
    void SetText(std::string value);
    int32_t CutNum() const { return _cutNum; }
    void SetCutNum(int32_t value);

    void ProcessLabel();

    // `text` split after `cutNum` UTF-16 units. A cut inside a surrogate pair moves after the pair,
    // so the character stays whole in the first part.
    static std::pair<std::string, std::string> Split(std::string_view text, int32_t cutNum);

private:
    std::string _text;
    int32_t _cutNum = 1;
};
