#pragma once

#include "engine/core/Component.h"

namespace Script::Com::Debugger {

// Turns developer key presses into script events; the game entry adds it in debug builds and in
// the editor.
class DevKeyBoard : public engine::Component {};

}  // namespace Script::Com::Debugger
