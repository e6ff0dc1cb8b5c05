#pragma once

#include "ireportviewer.h"

#include <QPointer>

class QWidget;

namespace Common {
class Dialogs;
}

namespace Reports {

// The viewer of the program: the preview window and the system's print dialog.
class QtReportViewer : public IReportViewer
{
public:
    QtReportViewer(Common::Dialogs &dialogs, QWidget *parent = nullptr);

    void preview(const Report &report, const Exports &exports) override;
    bool print(const Report &report) override;

private:
    Common::Dialogs &m_dialogs;
    QPointer<QWidget> m_parent;
};

} // namespace Reports
