#include "ui/Core/CSprite.h"

#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"

namespace {

// "a/b/icon.prefab" -> "icon".
std::string FileNameWithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) file.erase(dot);
    return file;
}

// The atlas on the main object of a loaded atlas template (its prototype), or null.
CAtlas* AtlasOf(engine::Object* main) {
    auto* go = dynamic_cast<engine::GameObject*>(main);
    return go ? go->GetComponent<CAtlas>() : nullptr;
}

}  // namespace

void CSprite::SetPath(const std::string& value) {
    if (value == _path) return;
    _path = value;
    if (value.empty()) {
        _atlasPath.clear();
        SetSpriteName("");
        return;
    }
    const size_t dot = value.find(SPLIT);
    const std::string atlasName = value.substr(0, dot);
    // The path keeps what was set, also when it names no sprite ("bag").
    ApplySpriteName(dot == std::string::npos ? std::string() : value.substr(dot + 1), false);
    _atlasPath = "UI/" + atlasName + "/Templates/" + atlasName;
    if (!_atlas || _atlas->GetGameObject()->Name() != atlasName) LoadAtlas(_atlasPath);
}

void CSprite::SetAtlas(CAtlas* value) {
    if (_atlas.Get() == value) return;
    _atlas = value;
    _spriteName.clear();
}

void CSprite::SetSpriteName(const std::string& value) { ApplySpriteName(value, true); }

void CSprite::ApplySpriteName(const std::string& name, bool clearPathWhenEmpty) {
    if (name != _spriteName) {
        _spriteName = name;
        if (name.empty()) {
            SetSprite(nullptr);
            if (clearPathWhenEmpty) _path.clear();
        } else if (CAtlas* atlas = _atlas.Get()) {
            SetSprite(atlas->GetSprite(name));
            if (engine::Application::IsPlaying() && autoSnap && !_firstSetSprite) SetNativeSize();
        }
    }
    _firstSetSprite = false;
}

void CSprite::SetAtlasAndSprite(const std::string& atlasPath, const std::string& spriteName) {
    _path.clear();
    _atlasPath = atlasPath;
    SetSpriteName(spriteName);
    if (!_atlas || _atlas->GetGameObject()->Name() != FileNameWithoutExtension(atlasPath)) LoadAtlas(atlasPath);
}

void CSprite::LoadAtlas(const std::string& templatePath) {
    engine::Ref<CSprite> self(this);
    VeskUIAgent::LoadUITemplate(templatePath, [self](const std::shared_ptr<ItemVo>& vo) {
        if (CSprite* sprite = self.Get()) sprite->OnAtlasLoaded(vo);
    });
}

void CSprite::OnAtlasLoaded(const std::shared_ptr<ItemVo>& vo) {
    // Requests of one priority complete in order only among bundles that load: a pooled one
    // completes at once, so an older request can finish after a newer one. Only the atlas the
    // sprite names now is taken; another one is left without taking a reference.
    if (!vo || _atlasPath.empty() || !vo->EqualUrl(_atlasPath)) return;
    // Kept for the process: the atlas stays loaded for every sprite that names it.
    _itemVo = vo;
    CAtlas* atlas = vo->getObject ? AtlasOf(vo->getObject()) : nullptr;
    if (!atlas) return;
    const std::string name = _spriteName;
    SetAtlas(atlas);
    SetSpriteName(name);
}

void CSprite::RefreshSprite() {
    const std::string name = _spriteName;
    _spriteName.clear();
    if (name.empty()) {
        SetSprite(nullptr);
        _firstSetSprite = false;
        return;
    }
    ApplySpriteName(name, false);
}

void CSprite::CheckAtlasSprite() {
    const engine::Sprite* shown = GetSprite();
    if ((shown ? shown->Name() : std::string()) == _spriteName) return;
    RefreshSprite();
    if (VeskUIAgent::IsEditorMode) VeskUIAgent::EditorSetDirty(this);
}

bool CSprite::IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const {
    return AlphaAllowsRay() && Image::IsRaycastLocationValid(screenPoint, eventCamera);
}

void CSprite::Awake() {
    ToolkitGraphic::Awake();
    _lastSize = Size();
}

void CSprite::Start() {
    ToolkitGraphic::Start();
    CheckAtlasSprite();
}

void CSprite::OnRectTransformDimensionsChange() {
    ToolkitGraphic::OnRectTransformDimensionsChange();
    const engine::Vector2 size = Size();
    if (size == _lastSize) return;
    _lastSize = size;
    if (_onNativeSize) _onNativeSize(size);
}

void CSprite::OnDestroy() {
    ToolkitGraphic::OnDestroy();
    _onNativeSize = nullptr;
}

void CSprite::OnPopulateMesh(engine::VertexHelper& vh) {
    if (OverrideSprite() || showWhiteSource) {
        Image::OnPopulateMesh(vh);
    } else {
        vh.Clear();
    }
}
