/*
 * Defines the shared map of sprites per atlas, which neither operation touches.
 */
#include "ui/Core/AtlasRegister.h"

std::map<std::string, std::vector<CSprite*>> AtlasRegister::_atlasDic;

void AtlasRegister::RegisterSprite(const std::string&, CSprite*) {}

void AtlasRegister::UnRegisterSprite(const std::string&, CSprite*) {}
