/*
 * Edits the vertex and index lists of a mesh under construction, then copies or moves them into a
 * UIMesh. Vertices go in before the triangles that name them, and indices of added quads and
 * streams are shifted by the vertex count at the time of the call.
 */
#include "engine/ui/VertexHelper.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

Color32 ToColor32(const Color& color) {
    // 0.5 gives 127.5, which goes to 128, the even neighbour.
    auto byte = [](float c) { return static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(c) * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

VertexHelper::VertexHelper(UIMesh&& storage)
    : _vertices(std::move(storage.vertices)), _indices(std::move(storage.indices)) {
    Clear();
}

void VertexHelper::Clear() {
    _vertices.clear();
    _indices.clear();
}

// Reached once AddTriangle's range test has failed, so if neither a nor b is bad, c must be.
void VertexHelper::ThrowBadTriangle(int32_t a, int32_t b, int32_t c) const {
    const int32_t count = currentVertCount();
    const auto bad = [count](int32_t i) { return i < 0 || i >= count; };
    const int32_t first = bad(a) ? a : bad(b) ? b : c;
    throw std::out_of_range("AddTriangle: vertex " + std::to_string(first) + " of " + std::to_string(count));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // With 4 vertices already present, the quad becomes (4, 5, 6) and (6, 7, 4).
    const int32_t start = currentVertCount();
    for (const UIVertex& v : quad) _vertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int32_t>& indices) {
    const int32_t start = currentVertCount();
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    // One or two indices left over at the end form no triangle and are dropped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        AddTriangle(start + indices[i], start + indices[i + 1], start + indices[i + 2]);
    }
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    const int32_t start = currentVertCount();
    const size_t whole = stream.size() - stream.size() % 3;
    _vertices.insert(_vertices.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
    for (size_t i = 0; i < whole; ++i) _indices.push_back(start + static_cast<int32_t>(i));
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(_indices.size());
    for (int32_t i : _indices) stream.push_back(_vertices[static_cast<size_t>(i)]);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = _vertices;
    mesh.indices = _indices;
}

void VertexHelper::MoveToMesh(UIMesh& mesh) {
    mesh.vertices = std::move(_vertices);
    mesh.indices = std::move(_indices);
    // A moved-from vector has no promised contents, so clearing is what leaves the helper empty.
    Clear();
}

}  // namespace engine
