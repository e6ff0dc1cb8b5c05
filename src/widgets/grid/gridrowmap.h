#pragma once

#include <functional>
#include <vector>

namespace Widgets {

// Which rows of its source a grid shows, and in which order. With no filter and no sort it maps
// rows one to one and holds nothing per row; otherwise it keeps the shown source rows in view
// order and, once asked, the reverse map. Plain C++: the filter and the order come in as
// functions of source rows, so that it is tested without a model.
class GridRowMap
{
public:
    using Passes = std::function<bool(int sourceRow)>;
    using Order = std::function<void(std::vector<int> &sourceRows)>;

    // Every source row, one to one.
    void showAll();
    // The source rows below `sourceCount` that `passes` lets through (all of them without one),
    // then ordered by `order` (the source's order without one).
    void select(int sourceCount, const Passes &passes, const Order &order);
    // The source inserted or removed rows while they map one to one: only the reverse map of an
    // earlier selection is stale.
    void sourceRowsChanged() { m_reverseValid = false; }

    bool isIdentity() const { return m_identity; }
    int rowCount(int sourceCount) const;
    // The source row of a shown row; -1 out of range.
    int sourceRow(int row, int sourceCount) const;
    // The shown row of a source row; -1 when filtered out or out of range.
    int rowOfSource(int sourceRow, int sourceCount) const;

private:
    bool m_identity = true;
    std::vector<int> m_rows;            // source rows in view order, when not identity
    mutable std::vector<int> m_reverse; // source row -> shown row, built when first asked
    mutable bool m_reverseValid = false;
};

} // namespace Widgets
