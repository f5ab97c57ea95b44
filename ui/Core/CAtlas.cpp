#include "ui/Core/CAtlas.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CSprite.h"

engine::Sprite* CAtlas::GetSprite(const std::string& theName) const {
    if (theName.empty()) return nullptr;
    for (const engine::Ref<engine::Sprite>& entry : spriteList) {
        engine::Sprite* sprite = entry.Get();
        if (!sprite) {
            engine::Console::Error("gameObject.name:" + GetGameObject()->Name() +
                                   ";CAtlas相关报错，缺少sprite; theName:" + theName);
            continue;
        }
        if (sprite->Name() == theName) return sprite;
    }
    return nullptr;
}

void CAtlas::AddSprite(engine::Sprite* sprite) { spriteList.emplace_back(sprite); }

void CAtlas::MarkAsChanged() {
    if (VeskUIAgent::IsEditorMode) VeskUIAgent::EditorSetDirty(GetGameObject());
    // Collected first: a refresh may create or destroy objects.
    std::vector<engine::Ref<CSprite>> users;
    for (engine::GameObject* root : engine::Engine::Instance().Roots()) {
        for (CSprite* sprite : root->GetComponentsInChildren<CSprite>()) {
            if (sprite->Atlas() == this) users.emplace_back(sprite);
        }
    }
    for (const engine::Ref<CSprite>& sprite : users) {
        if (!sprite) continue;
        sprite->RefreshSprite();
        if (VeskUIAgent::IsEditorMode) VeskUIAgent::EditorSetDirty(sprite.Get());
    }
}

void CAtlas::OnDestroy() {
    // The texture and sprites belong to the atlas's bundle: dropping the atlas's hold lets the
    // unused-asset sweep take them once nothing else shows them.
    mainTexture = nullptr;
    std::vector<engine::Ref<engine::Sprite>>().swap(spriteList);
}
