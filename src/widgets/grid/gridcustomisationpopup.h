#pragma once

#include <QFrame>

class QListWidget;

namespace Widgets {

class GridFilterModel;

// The quick customisation list of a grid: every column the user may show or hide, ticked
// when shown. Columns declared never offered are not listed.
class GridCustomisationPopup : public QFrame
{
    Q_OBJECT
public:
    GridCustomisationPopup(const GridFilterModel &model,
                           const QList<bool> &shown,
                           QWidget *parent = nullptr);

    QStringList captions() const; // the listed columns, in column order
    bool isTicked(const QString &caption) const;
    void setTicked(const QString &caption, bool ticked); // as a click on its box
    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void columnToggled(int column, bool shown);

private:
    QListWidget *m_list;
};

} // namespace Widgets
