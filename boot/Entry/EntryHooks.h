#pragma once

namespace Qy {

// Wires the layers together before the first frame: every library's script types (registered at once, so the
// entry object can find the game entry by name and templates their components), the Lua host's three globals and
// slots, the update step's hooks, the loss-report sender, the remote-bundle store and the native bridges. The
// headless app and the start-up tests call it once per engine.
void InstallEntryHooks();

// Every hook above empty again (tests, a restarted engine).
void ResetEntryHooks();

}  // namespace Qy
