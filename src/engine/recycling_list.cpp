/*
 * Maps a scroll offset onto a small fixed set of row views. Changes to the items or the offset end
 * in layout, which creates the views on first need, gives view j the row firstVisibleRow() + j,
 * places it and binds it to that row's item. The offset is kept between 0 and maxScrollOffset(),
 * so the first row is never negative.
 */
#include "engine/recycling_list.hpp"

#include "engine/scene.hpp"

#include <algorithm>
#include <cmath>

namespace hs::engine {

void RecyclingList::append(std::shared_ptr<ListItem> item) {
    m_items.push_back(std::move(item));
    layout(false);
}

ListItem* RecyclingList::get(int row) const {
    if (row < 0 || row >= count())
        return nullptr;
    return m_items[static_cast<std::size_t>(row)].get();
}

std::shared_ptr<ListItem> RecyclingList::share(int row) const {
    if (row < 0 || row >= count())
        return nullptr;
    return m_items[static_cast<std::size_t>(row)];
}

void RecyclingList::removeAt(int row) {
    if (row < 0 || row >= count())
        return;
    m_items.erase(m_items.begin() + row);
    // Fewer rows lower the maximum, so an offset near the end must come down before layout derives
    // the first row from it.
    m_offset = std::min(m_offset, maxScrollOffset());
    // Rows after the removed one now show other data.
    layout(true);
}

void RecyclingList::clear() {
    m_items.clear();
    m_offset = 0.0f;
    // With no items left, layout unbinds and hides every view, so rows appended later are bound
    // afresh without a forced rebind.
    layout(false);
}

void RecyclingList::updateCellData(int row) {
    ListItem* item = get(row);
    if (!item)
        return;
    for (ListRow* v : m_views)
        if (v->m_boundRow == row)
            v->UpdateData(*item);
}

void RecyclingList::updateAllCellData() {
    layout(true);
}

float RecyclingList::maxScrollOffset() const {
    // Ten rows of 150 in a list 600 high give 900; rows that all fit give 0.
    return std::max(0.0f, static_cast<float>(count()) * rowHeight - size.y);
}

void RecyclingList::setPosition(int row) {
    m_offset = std::clamp(static_cast<float>(std::max(row, 0)) * rowHeight, 0.0f, maxScrollOffset());
    layout(false);
}

void RecyclingList::scrollBy(float delta) {
    // A drag that measured nothing (nan, inf) must not leave the list without a position.
    if (!std::isfinite(delta))
        return;
    m_offset = std::clamp(m_offset + delta, 0.0f, maxScrollOffset());
    layout(false);
}

int RecyclingList::firstVisibleRow() const {
    return rowHeight > 0 ? static_cast<int>(std::floor(m_offset / rowHeight)) : 0;
}

int RecyclingList::visibleRowCapacity() const {
    return rowHeight > 0 ? std::max(1, static_cast<int>(std::ceil(size.y / rowHeight))) : 1;
}

std::vector<ListRow*> RecyclingList::boundViews() const {
    std::vector<ListRow*> out;
    for (ListRow* v : m_views)
        if (v->m_boundRow >= 0)
            out.push_back(v);
    std::sort(out.begin(), out.end(), [](ListRow* a, ListRow* b) { return a->m_boundRow < b->m_boundRow; });
    return out;
}

void RecyclingList::ensureViews() {
    if (!m_views.empty() || rowTemplate.empty())
        return;
    // One more view than fits, so that a partly scrolled list has its bottom row too.
    const int n = visibleRowCapacity() + 1;
    for (int i = 0; i < n; ++i) {
        SceneObject& row = scene().Instantiate(rowTemplate, object().position(), {}, &object());
        row.setLocalScale({1, 1, 1});
        ListRow* view = row.getComponentInChildren<ListRow>(true);
        if (!view)
            throw SceneError("row template \"" + rowTemplate + "\" of list \"" + object().name() +
                             "\" has no row view component");
        m_views.push_back(view);
    }
}

void RecyclingList::layout(bool rebindAll) {
    ensureViews();
    const int first = firstVisibleRow();
    const float top = size.y * 0.5f;
    for (std::size_t j = 0; j < m_views.size(); ++j) {
        ListRow* v = m_views[j];
        const int row = first + static_cast<int>(j);
        SceneObject& o = v->object();
        if (row < count()) {
            // Positions are row centres measured from the list's centre: with height 600, rows of
            // 150 and offset 100, row 1 sits at 300 - 75 - 150 + 100 = 175.
            if (o.parent() == &object())
                o.setLocalPosition(
                    {0, top - rowHeight * 0.5f - static_cast<float>(row) * rowHeight + m_offset, 0});
            o.setActive(true);
            // Small scrolls within one row only move the views; crossing a row boundary shifts
            // every view's row number and so rebinds them.
            if (rebindAll || v->m_boundRow != row) {
                v->m_boundRow = row;
                v->UpdateData(*m_items[static_cast<std::size_t>(row)]);
            }
        } else {
            // Forgetting the row makes the view bind again when a row returns to it, even one with
            // the same number.
            v->m_boundRow = -1;
            o.setActive(false);
        }
    }
}

} // namespace hs::engine
