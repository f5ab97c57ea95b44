/*
 * Finds and reads shader values in a flat list that holds one entry per id. Setters go through
 * Slot, which reuses or adds an entry, and getters go through Find and check the kind before
 * reading.
 */
#include "engine/render/PropertySheet.h"

namespace engine {

const PropertySheet::Entry* PropertySheet::Find(int32_t id) const {
    for (const Entry& e : _entries) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

PropertySheet::Entry& PropertySheet::Slot(int32_t id, ValueKind kind) {
    for (Entry& e : _entries) {
        if (e.id == id) {
            // The last setter decides the kind: after SetMatrix on an id that held a float,
            // GetFloat reads 0, though the old vector is still stored.
            e.kind = kind;
            return e;
        }
    }
    return _entries.emplace_back(Entry{id, kind, {}, {}, {}});
}

float PropertySheet::GetFloat(int32_t id) const {
    const Entry* e = Find(id);
    // A vector (2, 3, 4, 5) reads as 2 here.
    return e && (e->kind == ValueKind::Float || e->kind == ValueKind::Vector) ? e->vector.x : 0;
}

Vector4 PropertySheet::GetVector(int32_t id) const {
    const Entry* e = Find(id);
    return e && (e->kind == ValueKind::Float || e->kind == ValueKind::Vector) ? e->vector : Vector4{};
}

Color PropertySheet::GetColor(int32_t id) const {
    const Vector4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

Matrix4x4 PropertySheet::GetMatrix(int32_t id) const {
    const Entry* e = Find(id);
    return e && e->kind == ValueKind::Matrix ? e->matrix : Matrix4x4{};
}

Texture* PropertySheet::GetTexture(int32_t id) const {
    const Entry* e = Find(id);
    return e && e->kind == ValueKind::Texture ? e->texture.Get() : nullptr;
}

}  // namespace engine
