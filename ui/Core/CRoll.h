#pragma once

#include <cstdint>

#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace VeskUI::Script::Core {

// A strip that scrolls an over-long child (a text) inside its mask: back and forth, or one way with
// a wait at the end and a jump back. A child that fits stays at the start. Only the child's x moves.
class CRoll : public engine::UIBehaviour {
public:
    // Units a second.
    float speed = 10;
    engine::Ref<engine::RectTransform> target;
    // Seconds the one-way scroll waits at its end.
    float stayTime = 1;
    bool isPingPong = true;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Mask> _mask;
    engine::Ref<engine::RectTransform> _rectTransform;
    float _stayTime = 0;
    int32_t _dir = -1;
};

}  // namespace VeskUI::Script::Core
