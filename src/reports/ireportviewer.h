#pragma once

#include <functional>

namespace Reports {

class Report;

// Shows a report to the user: the preview window and the printer with its dialog. Logic
// classes get one injected, so they never include a widget header; tests pass their own.
class IReportViewer
{
public:
    // What the preview's toolbar offers beyond printing: the caller's own exports of the report
    // shown (an unset function hides its button).
    struct Exports
    {
        std::function<void()> pdf;
        std::function<void()> spreadsheet;
    };

    virtual ~IReportViewer() = default;

    // The preview window, modal; returns when the user closes it.
    virtual void preview(const Report &report, const Exports &exports) = 0;
    // The print dialog, then the printer; false when the user cancelled or printing failed
    // (the failure is shown to the user).
    virtual bool print(const Report &report) = 0;
};

} // namespace Reports
