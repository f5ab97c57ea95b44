#pragma once

#include "engine/ui/UIBehaviour.h"

// A tab bar with its pages; the host's open check is asked about its tabs.
class CTabNavigation : public engine::UIBehaviour {};
