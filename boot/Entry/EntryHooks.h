#pragma once

namespace engine {
class Component;
}

namespace Qy {

// Wires the layers together before the first frame: every library's script types (registered at once, so the
// entry object can find the game entry by name and templates their components), the Lua host's three globals and
// slots, the update step's hooks, the loss-report sender, the remote-bundle store and the native bridges. The
// headless app and the start-up tests call it once per engine.
void InstallEntryHooks();

// Makes the component the host the entry object is for everything that runs routines without an object of its
// own: the configuration load, the HTTP utility, the HTTP bundle loader and RoutineUtil (so the bundle loader, the
// pool and the scripts' HTTP calls). The entry object calls it on itself at its start; a tool that runs scripts
// without the start-up chain calls it on its own object. The scheduler is ticked by whoever calls this, once a frame.
void HostSharedRoutines(engine::Component* host);

// Every hook above empty again (tests, a restarted engine).
void ResetEntryHooks();

}  // namespace Qy
