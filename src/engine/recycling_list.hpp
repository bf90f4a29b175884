#pragma once
// A vertical scroll list that keeps one small data item per row and reuses a few row views.

#include "engine/widgets.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hs::engine {

// The data of one row. Index is the row's position as the game numbers it.
class ListItem {
public:
    virtual ~ListItem() = default;
    virtual int Index() const = 0;
};

// A row view: a component on one of the list's row objects. The list calls UpdateData
// whenever it binds the view to a data item (scrolling, updateCellData, updateAllCellData).
class ListRow : public Component {
public:
    UpdatePass updatePass() const override { return UpdatePass::None; }
    virtual void UpdateData(ListItem& item) = 0;
    // The row number (position in the list) the view shows, -1 when unbound.
    int boundRow() const { return m_boundRow; }

private:
    friend class RecyclingList;
    int m_boundRow = -1;
};

// Rows run from the top of the list's rectangle (size) downwards, rowHeight apart. The
// views are made from rowTemplate (which must carry a ListRow component) the first time they
// are needed: as many as fit in the rectangle plus one. Only rows inside the rectangle are
// shown; the renderer clips to clipRect().
class RecyclingList : public Widget {
public:
    std::string rowTemplate;
    float rowHeight = 150.0f;

    // --- data ---
    void append(std::shared_ptr<ListItem> item);
    // Item at row i, or nullptr when out of range.
    ListItem* get(int row) const;
    std::shared_ptr<ListItem> share(int row) const;
    int count() const { return static_cast<int>(m_items.size()); }
    void removeAt(int row);
    void clear();

    // --- views ---
    // Rebinds the view showing row i, if one is shown (nothing otherwise).
    void updateCellData(int row);
    // Rebinds every shown row.
    void updateAllCellData();
    // Scrolls so that row i is the top row (clamped to the rows there are).
    void setPosition(int row);
    // Scroll offset in UI units from the top (0 = first row at the top).
    float scrollOffset() const { return m_offset; }
    void scrollBy(float delta);
    float maxScrollOffset() const;
    // First row shown and how many rows the list can show at once.
    int firstVisibleRow() const;
    int visibleRowCapacity() const;
    // The views currently bound, in row order.
    std::vector<ListRow*> boundViews() const;
    // The list's rectangle in UI units.
    Rect clipRect() const { return rect(); }

private:
    void ensureViews();
    void layout(bool rebindAll);

    std::vector<std::shared_ptr<ListItem>> m_items;
    std::vector<ListRow*> m_views;
    float m_offset = 0.0f;
};

} // namespace hs::engine
