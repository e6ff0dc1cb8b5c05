/*
 * Translates between shown rows and source rows, either one to one or through a stored selection.
 * The reverse map is built from that selection on first request and dropped when the selection
 * changes.
 */
#include "gridrowmap.h"

#include <algorithm>

namespace Widgets {

void GridRowMap::showAll()
{
    m_identity = true;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_reverse.clear();
    m_reverseValid = false;
}

void GridRowMap::select(int sourceCount, const Passes &passes, const Order &order)
{
    // Built aside, so the callbacks still see the previous mapping if they query this object.
    std::vector<int> rows;
    rows.reserve(size_t(std::max(sourceCount, 0)));
    for (int r = 0; r < sourceCount; ++r) {
        if (!passes || passes(r))
            rows.push_back(r);
    }
    if (order)
        order(rows);
    m_identity = false;
    m_rows = std::move(rows);
    m_reverse.clear();
    m_reverseValid = false;
}

int GridRowMap::rowCount(int sourceCount) const
{
    return m_identity ? sourceCount : int(m_rows.size());
}

int GridRowMap::sourceRow(int row, int sourceCount) const
{
    if (row < 0 || row >= rowCount(sourceCount))
        return -1;
    return m_identity ? row : m_rows[size_t(row)];
}

int GridRowMap::rowOfSource(int sourceRow, int sourceCount) const
{
    if (sourceRow < 0 || sourceRow >= sourceCount)
        return -1;
    if (m_identity)
        return sourceRow;
    if (!m_reverseValid) {
        // With m_rows {4, 1} and five source rows this gives {-1, 1, -1, -1, 0}. Selected rows at
        // or past sourceCount are skipped.
        m_reverse.assign(size_t(sourceCount), -1);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (size_t(m_rows[i]) < m_reverse.size())
                m_reverse[size_t(m_rows[i])] = int(i);
        }
        m_reverseValid = true;
    }
    return size_t(sourceRow) < m_reverse.size() ? m_reverse[size_t(sourceRow)] : -1;
}

} // namespace Widgets
