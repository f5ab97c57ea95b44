#pragma once

#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

struct SpriteScriptTypes;

// The sprite list of an atlas template: the template's root carries it, and every CSprite that
// names the atlas takes its sprites from here.
class CAtlas : public engine::Component {
public:
    engine::Ref<engine::Texture2D> mainTexture;
    std::vector<engine::Ref<engine::Sprite>> spriteList;

    bool IsRelease() const { return _release; }
    void SetIsRelease(bool value) { _release = value; }

    // The first sprite of that name; null for an empty name or when none matches. A destroyed
    // entry met on the way is reported and passed over.
    engine::Sprite* GetSprite(const std::string& theName) const;
    void AddSprite(engine::Sprite* sprite);
    // Every CSprite in the scene that shows this atlas applies its sprite again.
    void MarkAsChanged();

    // Lets go of the texture and the sprites.
    void OnDestroy() override;

private:
    friend struct SpriteScriptTypes;

    bool _release = false;
};
