#pragma once

#include "statementquery.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace Widgets {
class DataGrid;
}

namespace Account {

// "Cari Hesap Ekstresi": a page of the main window's work area, made anew at each opening. The
// grid stays empty until "Sorgula"; "Detaylar" of a domestic sales invoice shows its lines. When
// another customer is chosen, the statement of the previous one is emptied.
class TExtreForm : public QWidget
{
    Q_OBJECT
public:
    TExtreForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);

    // The "PDF" and "Excel" menu entries; an entry whose action is unset does nothing.
    void setReportActions(StatementReportActions actions);

    StatementQuery &statement() { return m_statement; }
    Widgets::DataGrid *grid() const { return m_grid; }
    QDateEdit *startDate() const { return m_start; }
    QDateEdit *endDate() const { return m_end; }
    QPushButton *queryButton() const { return m_queryButton; }
    QToolButton *pdfButton() const { return m_pdfButton; }
    QToolButton *spreadsheetButton() const { return m_spreadsheetButton; }
    QString statusText() const;

public Q_SLOTS:
    // "Sorgula".
    void query();
    // "Detaylar" of a grid row: the lines of a "Yurt İçi Satış Faturası", else nothing.
    void openDetails(int gridRow);

private:
    using ReportEntry = StatementReportActions::Action StatementReportActions::*;
    QToolButton *reportButton(const QString &caption, ReportEntry detailed, ReportEntry summary);

    StatementQuery m_statement;
    StatementReportActions m_reports;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QPushButton *m_queryButton = nullptr;
    QToolButton *m_pdfButton = nullptr;
    QToolButton *m_spreadsheetButton = nullptr;
    Widgets::DataGrid *m_grid = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace Account
