#pragma once

#include "iexportprogress.h"

#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace Reports {

// The progress window of the program's exports: the pages written so far and "İptal", modal
// to its parent while the export runs on the window thread.
class ExportProgressWindow : public IExportProgress
{
public:
    explicit ExportProgressWindow(QWidget *parent = nullptr);
    ~ExportProgressWindow() override;

    void start(const QString &caption) override;
    bool advance(int page, int pageCount) override;
    void finish() override;

    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    QPointer<QWidget> m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace Reports
