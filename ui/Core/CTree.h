#pragma once

#include "ui/Core/CCanvas.h"

// The tree control: the component a tree node's child tree template carries.
class CTree : public CCanvas {};
