#pragma once

#include "engine/ui/UIBehaviour.h"

// Press feedback of a button.
class CButtonEffect : public engine::UIBehaviour {};
