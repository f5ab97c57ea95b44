#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Math.h"

namespace engine {

// One vertex of a UI mesh.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector4 tangent{1, 0, 0, -1};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0, uv1, uv2, uv3;
};

// A colour's bytes, each channel clamped to [0, 1] and rounded (halves to even).
Color32 ToColor32(const Color& color);

// A graphic's finished mesh: vertices and a triangle list of indices into them.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int32_t> indices;
};

// Builds a graphic's mesh: the graphic fills it, then each mesh modifier on the object edits it.
// A "triangle stream" is the mesh unrolled to three vertices per triangle (six per quad).
class VertexHelper {
public:
    VertexHelper() = default;
    // Starts empty in the buffers of `storage`, keeping their capacity.
    explicit VertexHelper(UIMesh&& storage);

    void Clear();
    int32_t currentVertCount() const { return static_cast<int32_t>(_vertices.size()); }
    int32_t currentIndexCount() const { return static_cast<int32_t>(_indices.size()); }

    void PopulateUIVertex(UIVertex& vertex, int32_t index) const { vertex = _vertices.at(static_cast<size_t>(index)); }
    void SetUIVertex(const UIVertex& vertex, int32_t index) { _vertices.at(static_cast<size_t>(index)) = vertex; }

    // Inline, and written in place from a constant: meshes add many vertices, and a vertex built
    // aside then copied makes each copy wait on its half-written bytes.
    void AddVert(const Vector3& position, Color32 color, const Vector4& uv0) {
        UIVertex& v = _vertices.emplace_back(kDefaultVertex);
        v.position = position;
        v.color = color;
        v.uv0 = uv0;
    }
    void AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }
    // Indices must name vertices already added.
    void AddTriangle(int32_t a, int32_t b, int32_t c) {
        // Unsigned, so negative indices fail the same test.
        const auto count = static_cast<uint32_t>(_vertices.size());
        if (static_cast<uint32_t>(a) >= count || static_cast<uint32_t>(b) >= count ||
            static_cast<uint32_t>(c) >= count) {
            ThrowBadTriangle(a, b, c);
        }
        _indices.push_back(a);
        _indices.push_back(b);
        _indices.push_back(c);
    }
    // Four corners in order, as triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int32_t>& indices);
    // Replaces nothing: appends the stream's vertices, each triangle's three as they come.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The mesh as a triangle stream.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<int32_t>& Indices() const { return _indices; }
    void FillMesh(UIMesh& mesh) const;
    // Hands the mesh over without a copy; the helper is empty after.
    void MoveToMesh(UIMesh& mesh);

private:
    static constexpr UIVertex kDefaultVertex{};
    [[noreturn]] void ThrowBadTriangle(int32_t a, int32_t b, int32_t c) const;

    std::vector<UIVertex> _vertices;
    std::vector<int32_t> _indices;
};

}  // namespace engine
