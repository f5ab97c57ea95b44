/*
 * Turns changes on a graphic into dirty marks, and those into a mesh and a rendered material.
 * Setters end in the dirty methods, which queue the graphic with CanvasUpdateRegistry or mark its
 * layout, then run the registered callbacks; Rebuild later clears each flag and refreshes that
 * part. Modifiers on the same object are applied during the rebuild, in component order. Raycast
 * stands apart: it reads the hierarchy as it is at the call and changes nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// What graphics share in one engine: the default material and the plain white texture.
class UIResources {
public:
    explicit UIResources(Engine&) {
        _white = Texture2D::Create(1, 1);
        _white->SetName("White");
        _white->SetPixel32(0, 0, {255, 255, 255, 255});
        _material = Material::Create("UI/Default");
        _material->SetName("Default UI Material");
    }
    // The pointers handed out are borrowed; the shared_ptr members keep both objects alive as long
    // as this service exists.
    Texture2D* White() const { return _white.get(); }
    Material* DefaultMaterial() const { return _material.get(); }

private:
    std::shared_ptr<Texture2D> _white;
    std::shared_ptr<Material> _material;
};

UIResources& Resources() { return Engine::Instance().Service<UIResources>(); }

}  // namespace

Material* Graphic::DefaultUIMaterial() { return Resources().DefaultMaterial(); }
Texture2D* Graphic::WhiteTexture() { return Resources().White(); }

void Graphic::SetColor(const Color& color) {
    if (color.r == _color.r && color.g == _color.g && color.b == _color.b && color.a == _color.a) return;
    _color = color;
    SetVerticesDirty();
}

Material* Graphic::GetMaterial() const {
    if (Material* own = _material.Get()) return own;
    return DefaultUIMaterial();
}

void Graphic::SetMaterial(Material* material) {
    // Compares with the material set here, not with GetMaterial(), so passing the default material
    // to a graphic that has none still marks it.
    if (_material.Get() == material) return;
    _material = material;
    SetMaterialDirty();
}

Material* Graphic::MaterialForRendering() const {
    Material* current = GetMaterial();
    const GameObject* go = GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        auto* modifier = ui::As<IMaterialModifier>(c);
        // Each modifier receives the previous one's result, so component order decides the
        // outcome.
        if (modifier && c->IsActiveAndEnabled()) current = modifier->GetModifiedMaterial(current);
    }
    return current;
}

Texture* Graphic::MainTexture() const { return WhiteTexture(); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetGameObject()); }

float Graphic::InheritedAlpha() const { return CanvasGroup::InheritedAlpha(GetGameObject()); }

Rect Graphic::GetPixelAdjustedRect() const {
    // The transform's rect is returned as it is, with no snapping to pixels; without a
    // RectTransform the result is a default Rect.
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect() : Rect();
}

int32_t Graphic::AddCallback(Callbacks& list, std::function<void()> callback) {
    // One counter serves all three lists, so an id names a single callback and
    // UnregisterDirtyCallback needs no hint about which list holds it.
    const int32_t id = _nextCallbackId++;
    list.emplace_back(id, std::move(callback));
    return id;
}

int32_t Graphic::RegisterDirtyVerticesCallback(std::function<void()> cb) { return AddCallback(_onVertices, std::move(cb)); }
int32_t Graphic::RegisterDirtyLayoutCallback(std::function<void()> cb) { return AddCallback(_onLayout, std::move(cb)); }
int32_t Graphic::RegisterDirtyMaterialCallback(std::function<void()> cb) { return AddCallback(_onMaterial, std::move(cb)); }

void Graphic::UnregisterDirtyCallback(int32_t id) {
    for (Callbacks* list : {&_onVertices, &_onLayout, &_onMaterial}) {
        std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
    }
}

void Graphic::Run(const Callbacks& list) {
    if (list.empty()) return;
    const Callbacks snapshot = list;  // a callback may unregister itself
    // A callback may also destroy this graphic, so the loop checks before each call and stops once
    // it is gone. A callback unregistered during the run is still called this time, from the
    // snapshot.
    Ref<Component> alive(this);
    for (const auto& [id, callback] : snapshot) {
        if (!alive) return;
        if (callback) Engine::Instance().SafeCall(this, "dirty callback", callback);
    }
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
    if (!IsActive()) return;
    // The flag and the queue entry are set before the callbacks run, so a callback already sees
    // the graphic as dirty.
    _verticesDirty = true;
    ++_counters.verticesDirty;
    CanvasUpdateRegistry::Instance().QueueGraphic(this);
    Run(_onVertices);
}

void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    ++_counters.layoutDirty;
    // Layout keeps no flag in the graphic: the mark goes straight to LayoutRebuilder, and Rebuild
    // has no part in it.
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
    Run(_onLayout);
}

void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    _materialDirty = true;
    ++_counters.materialDirty;
    CanvasUpdateRegistry::Instance().QueueGraphic(this);
    Run(_onMaterial);
}

void Graphic::Rebuild() {
    if (!IsActive()) return;
    if (_verticesDirty) {
        // Cleared before the work, so a mark made while the mesh is being built stays set instead
        // of being wiped afterwards.
        _verticesDirty = false;
        ++_counters.meshRebuilds;
        UpdateGeometry();
    }
    if (_materialDirty) {
        _materialDirty = false;
        ++_counters.materialRebuilds;
        UpdateMaterial();
    }
}

void Graphic::UpdateGeometry() {
    // The new mesh is built in the old one's buffers, so a rebuild allocates nothing once they grew.
    VertexHelper vh(std::move(_mesh));
    const RectTransform* rect = GetRectTransform();
    // A side of zero still fills the mesh; a negative one skips OnPopulateMesh, while the
    // modifiers below run either way.
    if (rect && rect->GetRect().width >= 0 && rect->GetRect().height >= 0) OnPopulateMesh(vh);
    const GameObject* go = GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        auto* modifier = ui::As<IMeshModifier>(c);
        if (modifier && c->IsActiveAndEnabled()) modifier->ModifyMesh(vh);
    }
    vh.MoveToMesh(_mesh);
}

void Graphic::UpdateMaterial() { _renderedMaterial = MaterialForRendering(); }

void Graphic::AddQuad(VertexHelper& vh, const Rect& r, const Vector4& uv, Color32 color) {
    // Indices count from the vertices already there, so quads can be appended: with 4 vertices
    // present, the triangles are 4, 5, 6 and 6, 7, 4.
    const int32_t start = vh.currentVertCount();
    vh.AddVert({r.xMin(), r.yMin(), 0}, color, {uv.x, uv.y, 0, 0});
    vh.AddVert({r.xMin(), r.yMax(), 0}, color, {uv.x, uv.w, 0, 0});
    vh.AddVert({r.xMax(), r.yMax(), 0}, color, {uv.z, uv.w, 0, 0});
    vh.AddVert({r.xMax(), r.yMin(), 0}, color, {uv.z, uv.y, 0, 0});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    AddQuad(vh, GetPixelAdjustedRect(), {0, 0, 1, 1}, ToColor32(_color));
}

// Climbs from this object towards the root and returns false at the first filter that refuses. It
// does not check that the point lies in the rect; GraphicRaycaster does that before calling.
bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (!IsActive()) return false;
    bool ignoreParentGroups = false;
    for (const Transform* t = GetTransform(); t; t = t->Parent()) {
        bool continueUp = true;
        const GameObject* go = t->GetGameObject();
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            if (auto* canvas = ui::As<Canvas>(c); canvas && canvas->IsActiveAndEnabled() && canvas->OverrideSorting()) {
                // The climb ends after this object, not at once: its remaining components are
                // still asked.
                continueUp = false;
            }
            auto* filter = ui::As<const ICanvasRaycastFilter>(c);
            if (!filter) continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (!group->IsActiveAndEnabled() || ignoreParentGroups) continue;
                // Set after the check above, so this group is still asked itself. Groups met
                // later, on this object or higher up, are then skipped, while filters of other
                // kinds keep their say.
                if (group->IgnoreParentGroups()) ignoreParentGroups = true;
            } else if (!c->IsActiveAndEnabled()) {
                continue;
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        if (!continueUp) break;
    }
    return true;
}

void Graphic::Awake() {
    if (!GetRectTransform()) {
        Console::Warning(GetGameObject()->Name() + ": a UI graphic needs a RectTransform; it draws nothing without one");
    }
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() {
    _mesh = {};
    // The parent's layout may have counted this one.
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Graphic::OnRectTransformDimensionsChange() {
    // While layout is being rebuilt, the new size can come from that very pass, so only the mesh
    // is marked; marking layout too would ask for another pass over its own result.
    if (CanvasUpdateRegistry::Instance().IsRebuildingLayout()) {
        SetVerticesDirty();
    } else {
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

void Graphic::OnTransformParentChanged() { SetAllDirty(); }

void Graphic::OnCanvasHierarchyChanged() { SetAllDirty(); }

void MaskableGraphic::SetMaskable(bool value) {
    if (value == _maskable) return;
    _maskable = value;
    SetMaterialDirty();
}

}  // namespace engine
