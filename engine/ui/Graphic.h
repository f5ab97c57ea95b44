#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;

// A component that edits the mesh of the graphic on its object after the graphic filled it.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// A component that swaps the material the graphic on its object renders with.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

// Something drawn on a canvas: a colour, a material, a texture and a mesh built from its rect.
// Changes mark it dirty (vertices, layout, material); the UI rebuild phase then lays out and
// rebuilds what was marked, so any number of changes in a frame cost one rebuild. Only an enabled
// graphic on an active object is marked; it is marked whole when it becomes enabled.
class Graphic : public UIBehaviour {
public:
    // How often the graphic was marked, and rebuilt; for tests.
    struct Counters {
        int32_t verticesDirty = 0;
        int32_t layoutDirty = 0;
        int32_t materialDirty = 0;
        int32_t meshRebuilds = 0;
        int32_t materialRebuilds = 0;
    };

    const Color& GetColor() const { return _color; }
    // Marks the vertices only when the colour really changes.
    virtual void SetColor(const Color& color);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The material set on it, else the UI's default material.
    Material* GetMaterial() const;
    virtual void SetMaterial(Material* material);
    // After every enabled material modifier on the object had its say.
    virtual Material* MaterialForRendering() const;
    // The white texture unless a graphic draws one of its own.
    virtual Texture* MainTexture() const;
    // The material and texture of the last rebuild.
    Material* RenderedMaterial() const { return _renderedMaterial.Get(); }

    static Material* DefaultUIMaterial();
    static Texture2D* WhiteTexture();

    Canvas* GetCanvas() const;
    // The product of the canvas groups' alphas above (see CanvasGroup).
    float InheritedAlpha() const;
    Rect GetPixelAdjustedRect() const;

    virtual void SetAllDirty();
    virtual void SetVerticesDirty();
    virtual void SetLayoutDirty();
    virtual void SetMaterialDirty();
    bool IsVerticesDirty() const { return _verticesDirty; }
    bool IsMaterialDirty() const { return _materialDirty; }
    const Counters& DirtyCounters() const { return _counters; }

    // Called each time the graphic is marked; unregistered by the returned id.
    int32_t RegisterDirtyVerticesCallback(std::function<void()> callback);
    int32_t RegisterDirtyLayoutCallback(std::function<void()> callback);
    int32_t RegisterDirtyMaterialCallback(std::function<void()> callback);
    void UnregisterDirtyCallback(int32_t id);

    // Rebuilds what is marked; the UI rebuild phase calls it.
    void Rebuild();
    const UIMesh& GetMesh() const { return _mesh; }

    virtual void SetNativeSize() {}
    // Whether a ray at the screen point stops here: the raycast filters on the object and above
    // (canvas groups included, as CanvasGroup describes) all let it, up to a canvas that sorts
    // on its own.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

protected:
    // Fills the mesh; the default is one quad over the rect in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    // Adds the quad of `rect` with texture coordinates `uv` (uMin, vMin, uMax, vMax):
    // lower-left, upper-left, upper-right, lower-right.
    static void AddQuad(VertexHelper& vh, const Rect& rect, const Vector4& uv, Color32 color);

    Color _color = Color::White();
    Ref<Material> _material;
    bool _raycastTarget = true;

private:
    friend struct UITypes;
    using Callbacks = std::vector<std::pair<int32_t, std::function<void()>>>;
    int32_t AddCallback(Callbacks& list, std::function<void()> callback);
    void Run(const Callbacks& list);

    bool _verticesDirty = false;
    bool _materialDirty = false;
    Counters _counters;
    UIMesh _mesh;
    Ref<Material> _renderedMaterial;
    Callbacks _onVertices, _onLayout, _onMaterial;
    int32_t _nextCallbackId = 1;
};

// A graphic that masks may clip. Masking itself comes with the masks.
class MaskableGraphic : public Graphic {
public:
    bool Maskable() const { return _maskable; }
    void SetMaskable(bool value);

private:
    bool _maskable = true;
};

}  // namespace engine
