#pragma once

#include <cstdint>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/Core/ToolkitGraphic.h"
#include "ui/Core/UIDelegates.h"

struct SpriteScriptTypes;

// The toolkit's text. It reports its size whenever its vertices change, and in traditional-Chinese
// builds (VeskUIAgent::isFanTi) shrinks its line spacing once, to 0.66 of what it was.
class CLabel : public VeskUI::ToolkitGraphic<engine::Text>, public engine::ICanvasRaycastFilter {
public:
    static constexpr float FAN_TI_LINE_SPACING = 0.66f;

    // The line spacing was shrunk already; a clone of a shrunk label keeps it.
    bool isChangeSpaceLine = false;

    // Lays out its rect at once.
    void ValidSize();
    void AddSizeChange(UIDelegates::Vector2Delegate callback) { _onSizeChange = std::move(callback); }
    void RemoveSizeChange() { _onSizeChange = nullptr; }

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

    void Awake() override;
    void OnDestroy() override;

private:
    friend struct SpriteScriptTypes;

    UIDelegates::Vector2Delegate _onSizeChange;
    int32_t _verticesCallback = 0;
};
