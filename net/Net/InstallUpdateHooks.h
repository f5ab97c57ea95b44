#pragma once

namespace Qy {

// Makes the update step's router request (resources' UpdateHooks::Get) go through
// WebUtil::AsynGet. Called once at start-up, after WebUtil::Init.
void InstallUpdateHooks();

}  // namespace Qy
