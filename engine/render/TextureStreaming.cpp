/*
 * Hands out the texture-streaming settings held by the running engine's services.
 */
#include "engine/render/TextureStreaming.h"

#include "engine/core/Engine.h"

namespace engine {

TextureStreaming& TextureStreaming::Current() { return Engine::Instance().Service<TextureStreaming>(); }

}  // namespace engine
