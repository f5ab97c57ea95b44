/*
 * Keeps the throw outside the templates, which reach it when DoAction finds no action set.
 */
#include "foundation/Comlib/TimerData.h"

#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Comlib {

void AbsTimerData::ThrowNoAction() { throw Qy::InvalidOperationException("The timer's action is not set."); }

void TimerData<>::DoAction() { Checked()(); }

}  // namespace Assets::Plugins::Scripts::Comlib
