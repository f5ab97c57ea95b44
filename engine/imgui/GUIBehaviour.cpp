/*
 * Adds each behaviour to the engine's recorder when constructed and removes it through the same
 * kept pointer when destroyed.
 */
#include "engine/imgui/GUIBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/imgui/GUIRecorder.h"

namespace engine {

GUIBehaviour::GUIBehaviour() {
    if (Engine* engine = Engine::Current()) {
        _recorder = &engine->Service<GUIRecorder>();
        _recorder->Add(this);
    }
}

GUIBehaviour::~GUIBehaviour() {
    if (_recorder) _recorder->Remove(this);
}

}  // namespace engine
