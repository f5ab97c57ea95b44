#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/BaseMeshEffect.h"

// Widens the gaps between the glyphs of each line of the engine text on its object by a fixed
// amount per glyph. Lines are told apart by the pen jumping back left; glyphs without width
// (spaces) are not counted. The text's alignment is not compensated: a centred line grows right.
class TextSpacing : public engine::BaseMeshEffect {
public:
    // A run of triangle-stream entries, both ends included.
    struct VertexIndex {
        int32_t begIndex = 0;
        int32_t endIndex = 0;
        int32_t Count() const { return endIndex - begIndex + 1; }
    };

    // The glyph runs of one line.
    struct Line {
        std::vector<VertexIndex> IndexList;
        int32_t EndIndex() const { return IndexList.empty() ? 0 : IndexList.back().endIndex; }
        VertexIndex AddIndex(int32_t begIndex, int32_t length) {
            return IndexList.emplace_back(VertexIndex{begIndex, begIndex + length - 1});
        }
    };

    // The extra gap per glyph, in the text's local units.
    float textSpacing = 1;

    void ModifyMesh(engine::VertexHelper& vh) override;
};
