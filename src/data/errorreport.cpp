/*
 * Runs a dataset or data-module call and turns a failure into one error box and a false result. On
 * success the wrappers return true and leave the dialogs alone. On failure they pass the error to
 * report(): the dataset wrappers take it from lastError(), the TDM ones from a local that the call
 * fills.
 */
#include "errorreport.h"

#include "datalog.h"
#include "dataset.h"
#include "tdm.h"

#include "common/dialogs.h"

namespace Data {

bool openOrReport(Dataset &dataset, Common::Dialogs &dialogs)
{
    if (dataset.open())
        return true;
    report(dataset.lastError(), dialogs);
    return false;
}

bool executeOrReport(Dataset &dataset, Common::Dialogs &dialogs)
{
    if (dataset.execute())
        return true;
    report(dataset.lastError(), dialogs);
    return false;
}

bool executeCountedOrReport(Dataset &dataset, Common::Dialogs &dialogs)
{
    if (dataset.executeCounted())
        return true;
    report(dataset.lastError(), dialogs);
    return false;
}

bool runOrReport(
    TDM &dm, const QString &sql, const Params &params, ResultSet &rows, Common::Dialogs &dialogs)
{
    Common::Error error;
    if (dm.run(sql, params, rows, error))
        return true;
    report(error, dialogs);
    return false;
}

bool runCountedOrReport(
    TDM &dm, const QString &sql, const Params &params, int &rowsChanged, Common::Dialogs &dialogs)
{
    Common::Error error;
    if (dm.runCounted(sql, params, rowsChanged, error))
        return true;
    report(error, dialogs);
    return false;
}

void report(const Common::Error &error, Common::Dialogs &dialogs)
{
    // Logged before the box is asked for; the user gets only the text, so the details can be found
    // in the log alone.
    qCWarning(lcData).noquote() << "shown:" << error.text << "|" << error.details;
    dialogs.error(error.text);
}

} // namespace Data
