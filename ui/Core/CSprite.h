#pragma once

#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Core/CAtlas.h"
#include "ui/Core/ToolkitGraphic.h"
#include "ui/Core/UIDelegates.h"

struct SpriteScriptTypes;

// An image showing one sprite of an atlas, named by a path "atlas.sprite" (split at the first
// '.'). Naming an atlas other than the one in use loads the atlas template
// "UI/<atlas>/Templates/<atlas>" through the agent; the atlas handles are kept for the process.
class CSprite : public VeskUI::ToolkitGraphic<engine::Image> {
public:
    static constexpr char SPLIT = '.';

    // Snap to the sprite's native size when the sprite changes (while playing, not the first time).
    bool autoSnap = true;
    // Draw the plain graphic while there is no sprite.
    bool showWhiteSource = false;

    const std::string& Path() const { return _path; }
    void SetPath(const std::string& value);
    CAtlas* Atlas() const { return _atlas.Get(); }
    // Another atlas clears the sprite name, so that setting it again shows that atlas's sprite.
    void SetAtlas(CAtlas* value);
    const std::string& SpriteName() const { return _spriteName; }
    void SetSpriteName(const std::string& value);
    // The sprite of the atlas template at atlasPath, loaded unless the atlas in use is named like
    // the path's file.
    void SetAtlasAndSprite(const std::string& atlasPath, const std::string& spriteName);

    // Called with the rect's new size whenever it changes.
    void AddNativeSize(UIDelegates::Vector2Delegate callback) { _onNativeSize = std::move(callback); }
    void RemoveNativeSize() { _onNativeSize = nullptr; }

    // Applies the sprite name again when the shown sprite is not the one it names.
    void CheckAtlasSprite();
    void RefreshSprite();

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

    void Awake() override;
    void Start() override;
    void OnRectTransformDimensionsChange() override;
    void OnDestroy() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    friend struct SpriteScriptTypes;

    void ApplySpriteName(const std::string& name, bool clearPathWhenEmpty);
    void LoadAtlas(const std::string& templatePath);
    void OnAtlasLoaded(const std::shared_ptr<ItemVo>& vo);

    std::string _path;
    engine::Ref<CAtlas> _atlas;
    std::string _spriteName;
    std::shared_ptr<ItemVo> _itemVo;
    // The atlas template the current path (or SetAtlasAndSprite) names: only its result is taken.
    std::string _atlasPath;
    bool _firstSetSprite = true;
    UIDelegates::Vector2Delegate _onNativeSize;
    engine::Vector2 _lastSize;
};
