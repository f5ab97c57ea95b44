/*
 * Shows a long list with few items by computing a place for every index and asking for items only
 * where they overlap the viewport. Scroll events, count changes and jumps all lead to Refresh,
 * which takes positions from Lay, recycles what left the view, asks the getter for what entered it
 * and sizes the content. Heights are learned from the items themselves, so positions and the total
 * height shift as more of the list is seen. InitView must come first; setting the count or jumping
 * to an index throws without it.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// Heights settle as items are made; a few passes are plenty, since each index is measured once.
constexpr int kMaxLayoutPasses = 4;

RectTransform* RectOf(const Component* c) { return c ? dynamic_cast<RectTransform*>(c->GetTransform()) : nullptr; }

float HeightOf(const Component* c) {
    const RectTransform* rect = RectOf(c);
    return rect ? rect->GetRect().height : 0;
}

}  // namespace

ScrollRect* ListViewBase::Scroll() const { return _scroll.Get(); }

void ListViewBase::InitView(int32_t count, ItemGetter getter, const ListViewInitParam& param, int32_t columns) {
    ScrollRect* scroll = GetGameObject()->GetComponent<ScrollRect>();
    if (!scroll || !scroll->Content()) throw std::logic_error("a list view needs a scroll view with a content");
    // Initialising again drops the old subscription; otherwise one scroll of the same view would
    // call Refresh twice.
    if (_scroll && _listener >= 0) _scroll->OnValueChanged().RemoveListener(_listener);
    _scroll = scroll;
    _listener = scroll->OnValueChanged().AddListener([this](const Vector2&) { Refresh(false); });
    _getter = std::move(getter);
    _param = param;
    // Lay takes the minimum and maximum over the columns, so there must be at least one.
    _columns = std::max(columns, 1);
    // Runs last, because it needs the getter and lays out with the padding and columns set above.
    SetListItemCount(count, true);
}

void ListViewBase::OnDestroy() {
    // The listener captures `this`, so it must not outlive the view.
    if (_scroll && _listener >= 0) _scroll->OnValueChanged().RemoveListener(_listener);
    _listener = -1;
}

ListViewItem* ListViewBase::NewListViewItem(std::string_view prefabName) {
    ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->Content()) throw std::logic_error("the list view is not initialised");
    const auto pooled = _pool.find(prefabName);
    if (pooled != _pool.end()) {
        std::vector<Ref<ListViewItem>>& spare = pooled->second;
        while (!spare.empty()) {
            Ref<ListViewItem> item = spare.back();
            spare.pop_back();
            // References that no longer lead to an item are dropped, and the next spare is tried.
            if (!item) continue;
            item->GetGameObject()->SetActive(true);
            return item.Get();
        }
    }
    const auto prefab = std::find_if(itemPrefabs.begin(), itemPrefabs.end(),
                                     [&](const Ref<GameObject>& p) { return p && p->Name() == prefabName; });
    if (prefab == itemPrefabs.end()) {
        Console::Error("list view: no item template named '" + std::string(prefabName) + "'");
        return nullptr;
    }
    GameObject* go = GameObject::Instantiate(prefab->Get(), scroll->Content());
    go->SetName(std::string(prefabName));
    go->SetActive(true);
    auto* item = go->GetComponent<ListViewItem>();
    // A template needs no ListViewItem of its own; its copy gets one here.
    if (!item) item = go->AddComponent<ListViewItem>();
    item->itemPrefabName = std::string(prefabName);
    item->isInitHandlerCalled = false;
    return item;
}

// The item stays under the content, hidden. Spares are taken from the back, so the last one
// recycled is the first reused.
void ListViewBase::Recycle(ListViewItem* item) {
    if (!item) return;
    item->itemIndex = -1;
    item->GetGameObject()->SetActive(false);
    _pool[item->itemPrefabName].emplace_back(item);
}

float ListViewBase::DefaultHeight() const {
    for (const Ref<GameObject>& prefab : itemPrefabs) {
        if (prefab) return HeightOf(prefab->GetTransform());
    }
    return 0;
}

// Example with two columns, padding 10 and heights 100, 50 and 30: item 0 goes to column 0 at 0,
// item 1 to column 1 at 0, and item 2 to column 1 at 60. The columns then end at 110 and 100, and
// the taller one less its trailing padding gives a content height of 100.
float ListViewBase::Lay(std::vector<Placed>& placed) const {
    placed.resize(static_cast<size_t>(_count));
    std::vector<float> columns(static_cast<size_t>(_columns), 0.0f);
    const float fallback = DefaultHeight();
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto shortest = std::min_element(columns.begin(), columns.end());
        const float height = _heights[i] >= 0 ? _heights[i] : fallback;
        placed[i] = {static_cast<int32_t>(shortest - columns.begin()), *shortest, height};
        *shortest += height + _param.itemPadding;
    }
    const float tallest = *std::max_element(columns.begin(), columns.end());
    return _count > 0 ? std::max(tallest - _param.itemPadding, 0.0f) : 0.0f;
}

void ListViewBase::Refresh(bool askAgain) {
    ScrollRect* scroll = Scroll();
    if (!Initialized() || !scroll || !scroll->Content() || _refreshing) return;
    // A getter that moves the content must not start a second refresh inside this one.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(_refreshing);
    RectTransform* content = scroll->Content();
    const Rect view = scroll->ViewRect()->GetRect();
    if (askAgain) {
        // Recycling before the getter runs lets it receive these same objects back from the pool.
        for (auto& [index, item] : _shown) Recycle(item.Get());
        _shown.clear();
    }
    std::vector<Placed> placed;
    float total = 0;
    // A height that differs from the assumed one moves later indices, so the layout is repeated.
    // At the top of a 300-high single column with a fallback of 100 and no padding, the first pass
    // makes indices 0 to 2. If each measures 50, the second pass puts index 3 at 150 and index 4
    // at 250 and makes them too.
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        total = Lay(placed);
        const float top = content->AnchoredPosition().y;
        const float bottom = top + view.height;
        // Strict at both ends: with the view's top at 100, an item spanning 0 to 100 is out.
        const auto inView = [&](const Placed& p) { return p.y < bottom && top < p.y + p.height; };
        for (auto it = _shown.begin(); it != _shown.end();) {
            // The count is tested first, since an index beyond a reduced count has no entry in
            // `placed`.
            if (it->first < _count && it->second && inView(placed[static_cast<size_t>(it->first)])) {
                ++it;
                continue;
            }
            Recycle(it->second.Get());
            it = _shown.erase(it);
        }
        bool measured = false;
        for (int32_t i = 0; i < _count; ++i) {
            const Placed& p = placed[static_cast<size_t>(i)];
            if (!inView(p) || _shown.count(i)) continue;
            ListViewItem* item = _getter(*this, i);
            if (!item) continue;
            item->itemIndex = i;
            _shown[i] = item;
            const float height = HeightOf(item);
            if (height != _heights[static_cast<size_t>(i)]) {
                // Compared with the height this pass assumed: an item that matches the fallback
                // has its height stored but needs no further pass.
                measured = measured || height != p.height;
                _heights[static_cast<size_t>(i)] = height;
            }
        }
        if (!measured) break;
    }
    const float columnWidth = view.width / static_cast<float>(_columns);
    for (const auto& [index, item] : _shown) {
        RectTransform* rect = RectOf(item.Get());
        if (!rect) continue;
        const Placed& p = placed[static_cast<size_t>(index)];
        // With anchors and pivot at the top left, the anchored position is the offset from the
        // content's corner. Lay counts y downward while the rect's y points up, hence the minus
        // below.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({columnWidth * static_cast<float>(p.column), -p.y});
    }
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
}

void ListViewBase::SetListItemCount(int32_t count, bool resetPos) {
    if (!Initialized()) throw std::logic_error("the list view is not initialised");
    _count = std::max(count, 0);
    // Indices that remain keep their measured heights; added ones start at -1, which makes Lay use
    // the fallback.
    _heights.resize(static_cast<size_t>(_count), -1.0f);
    if (resetPos) {
        RectTransform* content = Scroll()->Content();
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    Refresh(false);
}

void ListViewBase::RefreshAllShownItem() { Refresh(true); }

void ListViewBase::MovePanelToItemIndex(int32_t index, float offset) {
    if (!Initialized()) throw std::logic_error("the list view is not initialised");
    std::vector<Placed> placed;
    const float total = Lay(placed);
    // Indices not yet shown count with the fallback height, so the top of a far item is an
    // estimate until those before it have been measured.
    const float itemTop = _count > 0 ? placed[static_cast<size_t>(std::clamp(index, 0, _count - 1))].y : 0;
    const float reach = std::max(total - Scroll()->ViewRect()->GetRect().height, 0.0f);
    RectTransform* content = Scroll()->Content();
    // With a total of 1000 and a view of 300, `reach` is 700: an item at 650 with offset 20
    // scrolls to 630, while one at 900 stops at 700.
    content->SetAnchoredPosition({content->AnchoredPosition().x, std::clamp(itemTop - offset, 0.0f, reach)});
    Refresh(false);
}

ListViewItem* ListViewBase::GetShownItemByItemIndex(int32_t index) const {
    const auto it = _shown.find(index);
    return it == _shown.end() ? nullptr : it->second.Get();
}

void RecyclingListView::InitListView(int32_t count, ItemGetter getter, const ListViewInitParam* param) {
    // With a single column, Lay becomes a plain downward stack.
    InitView(count, std::move(getter), param ? *param : ListViewInitParam{}, 1);
}

void StaggeredGridView::InitListView(int32_t count, ItemGetter getter, const GridViewLayoutParam& layout,
                                     const ListViewInitParam* param) {
    InitView(count, std::move(getter), param ? *param : ListViewInitParam{}, layout.columnCount);
}

}  // namespace engine
