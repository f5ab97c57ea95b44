#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

// A layout element whose preferred size is its rect's own, so a layout group keeps a slot the size
// the slot was made. Its type says to the scripts what the slot holds.
class LayoutElementContainer : public engine::UIBehaviour, public engine::ILayoutElement {
public:
    enum class Type : int32_t {
        Original = 0,
        GoodsImage = 1,
        HeadImage = 2,
        EquipImage = 3,
        MonsterHeadImage = 4,
        PetHeadImage = 5,
    };

    Type layoutType = Type::Original;

    // Found on first use.
    engine::RectTransform* SelfTransform();
    engine::Vector2 Size();
    // Through the toolkit's size guard; the width and height setters keep the other axis.
    void SetSize(const engine::Vector2& value);
    float Width() { return Size().x; }
    void SetWidth(float value) { SetSize({value, Height()}); }
    float Height() { return Size().y; }
    void SetHeight(float value) { SetSize({Width(), value}); }

    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float FlexibleWidth() const override { return -1; }
    float FlexibleHeight() const override { return -1; }
    int32_t LayoutPriority() const override { return 0; }

private:
    engine::Ref<engine::RectTransform> _selfTransform;
};
