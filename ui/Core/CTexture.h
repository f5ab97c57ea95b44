#pragma once

#include <memory>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/ToolkitGraphic.h"

struct SpriteScriptTypes;

// A raw image showing one whole UI texture loaded by name through the agent. It holds one
// reference to the texture's bundle while it shows it, and gives it back when disabled, when its
// path empties and before it takes another.
class CTexture : public VeskUI::ToolkitGraphic<engine::RawImage>, public engine::ICanvasRaycastFilter {
public:
    // Snap to the texture's native size when it arrives.
    bool autoSnap = true;
    // Draw the plain graphic while there is no texture.
    bool showWhiteSource = false;

    const std::string& Path() const { return _path; }
    void SetPath(const std::string& value);
    // Called with every result for the current path, shown or not (an inactive texture shows none).
    void SetLoadCompleteBack(VeskUIAgent::ItemCallBack loadCallBack) { _loadCallBack = std::move(loadCallBack); }

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    friend struct SpriteScriptTypes;

    void Load();
    void OnLoaded(const std::shared_ptr<ItemVo>& vo);
    void ReleaseHandle();

    std::string _path;
    // The bundle the last request named; results for any other are stale.
    std::string _abName;
    std::shared_ptr<ItemVo> _itemVo;
    VeskUIAgent::ItemCallBack _loadCallBack;
    bool _destroy = false;
};
