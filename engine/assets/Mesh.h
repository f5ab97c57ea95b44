#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// Vertices, texture coordinates, vertex colours and triangles; nothing is drawn here. The file is
// {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2]},
// "uv" optional.
class Mesh : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Mesh;

    Mesh() = default;
    static std::shared_ptr<Mesh> Create();
    // A new mesh with the source's vertices, coordinates, colours and triangles, made in code.
    static std::shared_ptr<Mesh> CreateCopy(const Mesh& source);
    // Null with `error` set when the text is not a mesh or its triangles point past its vertices.
    static std::shared_ptr<Mesh> FromJson(std::string name, std::string_view text, std::string& error);

    AssetKind Kind() const override { return kKind; }
    int32_t VertexCount() const { return static_cast<int32_t>(_vertices.size()); }
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector2>& UV() const { return _uv; }
    const std::vector<int32_t>& Triangles() const { return _triangles; }
    // One colour per vertex, or none.
    const std::vector<Color>& Colors() const { return _colors; }
    // The smallest box around the vertices, in the mesh's space; a zero box at the origin without any.
    Bounds GetBounds() const;

    // Another vertex count drops the coordinates, and the triangles unless they all still fit.
    void SetVertices(std::vector<Vector3> vertices);
    // False, nothing changed, unless there is one coordinate per vertex.
    bool SetUV(std::vector<Vector2> uv);
    // False, nothing changed, unless there is one colour per vertex (or none).
    bool SetColors(std::vector<Color> colors);
    // Gives every vertex this colour (a mesh without colours gets one per vertex), in place, so a
    // colour written each frame costs no allocation.
    void FillColors(const Color& color);
    // False, nothing changed, unless the count is a multiple of three and every index is a vertex.
    bool SetTriangles(std::vector<int32_t> triangles);

protected:
    void ReleaseData() override;

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<int32_t> _triangles;
};

}  // namespace engine
