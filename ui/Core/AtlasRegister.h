#pragma once

#include <map>
#include <string>
#include <vector>

class CSprite;

// A registry of the sprites showing each atlas. Nothing registers yet: both operations do nothing.
class AtlasRegister {
public:
    static void RegisterSprite(const std::string& atlas, CSprite* sprite);
    static void UnRegisterSprite(const std::string& atlas, CSprite* sprite);

private:
    static std::map<std::string, std::vector<CSprite*>> _atlasDic;
};
