#pragma once

#include "resultset.h"

namespace Common {
class Dialogs;
}

namespace Data {

class Dataset;
class TDM;

// The one way a caller opens or executes a dataset when a failure only needs the error box: on
// failure the dataset's error is shown through dialogs (its details go to the log) and the
// result is false, so the handler ends.
bool openOrReport(Dataset &dataset, Common::Dialogs &dialogs);
bool executeOrReport(Dataset &dataset, Common::Dialogs &dialogs);
// The same for a write decided by its own row count (Dataset::executeCounted).
bool executeCountedOrReport(Dataset &dataset, Common::Dialogs &dialogs);

// A one-off statement on the data module (no dataset of its own: nothing binds to its rows),
// with the same error box on failure.
bool runOrReport(
    TDM &dm, const QString &sql, const Params &params, ResultSet &rows, Common::Dialogs &dialogs);
// The same for a write decided by its own row count (TDM::runCounted).
bool runCountedOrReport(
    TDM &dm, const QString &sql, const Params &params, int &rowsChanged, Common::Dialogs &dialogs);

// Shows a failure in the error box and logs its details.
void report(const Common::Error &error, Common::Dialogs &dialogs);

} // namespace Data
