#pragma once
// What the list tests share: a list built as a template's copy wakes, over a view of its own with a
// mask holding the content, cell templates, and Lua helpers reading the recorder's log.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tests/UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CList.h"

namespace uitest {

// Of(key): the second argument of every logged call of `key` (the data of setData, the start of
// scrollTween), in order; Made(): how many instances "new" made. Cells records every call.
inline constexpr const char* kListPrelude = R"(
    function Of(key)
        local out = {}
        for _, e in ipairs(log) do
            if e.key == key then out[#out + 1] = tostring(e[2]) end
        end
        return table.concat(out, " ")
    end
    Cells = Recorder(ALL)
)";

// A cell template of `size`, pivot at its centre, outside any canvas.
inline CBaseRender* MakeCellTemplate(engine::Vector2 size, const std::string& name = "Item") {
    return MakeRect(name, nullptr, size)->GetGameObject()->AddComponent<CBaseRender>();
}

// A list over a view of `viewSize` under `parent`, whose mask (of the same size) holds the content;
// `configure` runs before it wakes, as a template's copy wakes with its members set.
template <class Configure>
CList* MakeList(engine::RectTransform* parent, engine::Vector2 viewSize, Configure configure) {
    engine::RectTransform* view = MakeRect("List", parent, viewSize);
    view->GetGameObject()->SetActive(false);
    view->GetGameObject()->AddComponent<engine::Image>();
    engine::RectTransform* maskRect = MakeRect("Mask", view, viewSize);
    maskRect->GetGameObject()->AddComponent<engine::Image>();
    engine::RectTransform* content = MakeRect("Content", maskRect, {50, 50});
    auto* list = view->GetGameObject()->AddComponent<CList>();
    list->SetContent(content);
    list->mask = maskRect->GetGameObject()->AddComponent<engine::Mask>();
    configure(*list);
    view->GetGameObject()->SetActive(true);
    return list;
}

}  // namespace uitest
