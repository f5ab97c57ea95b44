#pragma once

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"

// A marker that effect templates place on objects; it has no behaviour of its own.
class QYDontActive : public QYBaseEffectBehaviour {};
