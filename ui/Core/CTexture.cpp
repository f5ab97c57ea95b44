#include "ui/Core/CTexture.h"

#include "engine/core/GameObject.h"
#include "resources/Loader/AssetLoaderUtil.h"

void CTexture::SetPath(const std::string& value) {
    if (value == _path) return;
    _path = value;
    if (!value.empty()) {
        Load();
        return;
    }
    SetTexture(nullptr);
    ReleaseHandle();
    // A result still on its way names a texture no longer wanted.
    _abName.clear();
}

void CTexture::Load() {
    _abName = Qy::Loader::AssetLoaderUtil::GetUITextureAbName(_path);
    ReleaseHandle();
    engine::Ref<CTexture> self(this);
    VeskUIAgent::LoadUITexture(_path, [self](const std::shared_ptr<ItemVo>& vo) {
        if (CTexture* texture = self.Get()) texture->OnLoaded(vo);
    });
}

void CTexture::OnLoaded(const std::shared_ptr<ItemVo>& vo) {
    // The loader counts references only through getObject: a result dropped here holds none.
    if (_destroy || !vo || _abName.empty() || !vo->EqualUrl(_abName)) return;
    if (GetGameObject()->ActiveInHierarchy()) {
        // Two loads of one path may be in flight (enabled, disabled, enabled again): the texture
        // holds one reference, so the handle kept from the first goes back before the second's.
        ReleaseHandle();
        _itemVo = vo;
        engine::Object* main = vo->getObject ? vo->getObject() : nullptr;
        if (auto* texture = dynamic_cast<engine::Texture*>(main)) {
            SetTexture(texture);
            if (autoSnap) SetNativeSize();
        }
    }
    if (_loadCallBack) _loadCallBack(vo);
}

void CTexture::ReleaseHandle() {
    if (!_itemVo) return;
    const std::shared_ptr<ItemVo> vo = std::move(_itemVo);
    _itemVo = nullptr;
    if (vo->onRelease) vo->onRelease();
}

bool CTexture::IsRaycastLocationValid(const engine::Vector2&, const engine::Camera*) const { return AlphaAllowsRay(); }

void CTexture::OnEnable() {
    ToolkitGraphic::OnEnable();
    if (!_path.empty()) Load();
}

void CTexture::OnDisable() {
    ToolkitGraphic::OnDisable();
    ReleaseHandle();
}

void CTexture::OnDestroy() {
    _destroy = true;
    ReleaseHandle();
    _loadCallBack = nullptr;
    ToolkitGraphic::OnDestroy();
}

void CTexture::OnPopulateMesh(engine::VertexHelper& vh) {
    if (GetTexture() || showWhiteSource) {
        RawImage::OnPopulateMesh(vh);
    } else {
        vh.Clear();
    }
}
