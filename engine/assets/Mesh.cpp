/*
 * Stores a mesh as vertices with optional per-vertex texture coordinates and colours, plus
 * triangle indices, and reads one from JSON. The setters keep these arrays consistent with each
 * other, and FromJson builds through them, so vertices have to be set before anything measured
 * against them. Replacing the vertices discards whatever no longer fits.
 */
#include "engine/assets/Mesh.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonValue.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A missing key gives an empty list, so "vertices" and "uv" are both optional; a key that is not
// an array throws.
template <class T>
std::vector<T> ReadPoints(const Json& json, const char* key, reflect::Kind kind) {
    std::vector<T> points;
    const auto list = json.find(key);
    if (list == json.end()) return points;
    if (!list->is_array()) throw std::invalid_argument(std::string(key) + " must be an array");
    points.reserve(list->size());
    for (const Json& item : *list) {
        points.push_back(JsonToValue(item, kind, nullptr, reflect::Kind::None, nullptr).As<T>());
    }
    return points;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create() { return MakeAsset<Mesh>(); }

std::shared_ptr<Mesh> Mesh::FromJson(std::string name, std::string_view text, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "a mesh must be a JSON object";
        return nullptr;
    }
    try {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(std::move(name));
        // Set first, because the coordinate count and the index range below are both checked
        // against the vertex count.
        mesh->SetVertices(ReadPoints<Vector3>(json, "vertices", reflect::Kind::Vector3));
        if (json.contains("uv") && !mesh->SetUV(ReadPoints<Vector2>(json, "uv", reflect::Kind::Vector2))) {
            throw std::invalid_argument("uv must have one coordinate per vertex");
        }
        std::vector<int32_t> triangles;
        if (const auto list = json.find("triangles"); list != json.end()) {
            if (!list->is_array()) throw std::invalid_argument("triangles must be an array");
            for (const Json& index : *list) {
                if (!index.is_number_integer()) throw std::invalid_argument("a triangle index must be a whole number");
                const int64_t value = index.get<int64_t>();
                // SetTriangles checks the range too but only returns false; testing here names the
                // bad index. An unsigned number too large for int64 turns negative in the read
                // above and is refused as well.
                if (value < 0 || value >= mesh->VertexCount()) {
                    throw std::invalid_argument("triangle index " + std::to_string(value) + " is not a vertex");
                }
                triangles.push_back(static_cast<int32_t>(value));
            }
        }
        // The range was checked above, so a count that does not divide by three is the only
        // failure left.
        if (!mesh->SetTriangles(std::move(triangles))) {
            throw std::invalid_argument("the triangle indices are not a multiple of three");
        }
        TrackAsset(mesh);
        return mesh;
    } catch (const std::exception& e) {
        error = std::string("bad mesh: ") + e.what();
        return nullptr;
    }
}

// Coordinates and colours survive only when the new count equals the old. Triangles survive while
// all indices stay in range: going from 4 vertices to 6 keeps them, but going to 3 with an index
// of 3 in use clears the whole list, not just that triangle.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    const int32_t count = VertexCount();
    if (_uv.size() != _vertices.size()) _uv.clear();
    if (_colors.size() != _vertices.size()) _colors.clear();
    if (std::any_of(_triangles.begin(), _triangles.end(), [count](int32_t i) { return i >= count; })) {
        _triangles.clear();
    }
}

// An empty list removes the colours. A wrong count returns false and leaves the old ones in place.
bool Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != _vertices.size()) return false;
    _colors = std::move(colors);
    return true;
}

// Sized by the current vertices, so call it after SetVertices; on a mesh without vertices it
// leaves no colours.
void Mesh::FillColors(const Color& color) { _colors.assign(_vertices.size(), color); }

// Copies the arrays directly, without the setters' checks, since the source already satisfies
// them. The asset name is not carried over.
std::shared_ptr<Mesh> Mesh::CreateCopy(const Mesh& source) {
    auto copy = std::make_shared<Mesh>();
    copy->_vertices = source._vertices;
    copy->_uv = source._uv;
    copy->_colors = source._colors;
    copy->_triangles = source._triangles;
    TrackAsset(copy);
    return copy;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != _vertices.size()) return false;
    _uv = std::move(uv);
    return true;
}

// Both checks come before the assignment, so a refused list leaves the current triangles
// untouched. An empty list passes and clears them.
bool Mesh::SetTriangles(std::vector<int32_t> triangles) {
    const int32_t count = VertexCount();
    if (triangles.size() % 3 != 0) return false;
    if (std::any_of(triangles.begin(), triangles.end(), [count](int32_t i) { return i < 0 || i >= count; })) {
        return false;
    }
    _triangles = std::move(triangles);
    return true;
}

void Mesh::ReleaseData() {
    // Swapping with an empty temporary frees the memory at once; clear() would keep the capacity
    // allocated.
    std::vector<Vector3>().swap(_vertices);
    std::vector<Vector2>().swap(_uv);
    std::vector<Color>().swap(_colors);
    std::vector<int32_t>().swap(_triangles);
}

// Recomputed on every call by walking all vertices, including those no triangle uses.
Bounds Mesh::GetBounds() const {
    if (_vertices.empty()) return {};
    // Starts from the first vertex, not from zero, which would stretch the box to the origin. For
    // (1, 2, 0) and (3, -1, 0) the corners are (1, -1, 0) and (3, 2, 0).
    Vector3 lo = _vertices.front(), hi = lo;
    for (const Vector3& v : _vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    Bounds bounds;
    bounds.SetMinMax(lo, hi);
    return bounds;
}

}  // namespace engine
