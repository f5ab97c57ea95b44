#pragma once

#include "engine/core/Component.h"

namespace engine {

// Renderers of the headless engine draw nothing; they exist so scene code can find and toggle them.
class Renderer : public Component {};

class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
