#include "errorreport.h"

#include "datalog.h"
#include "dataset.h"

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

void report(const DbError &error, Common::Dialogs &dialogs)
{
    qCWarning(lcData).noquote() << "shown:" << error.text << "|" << error.details;
    dialogs.error(error.text);
}

} // namespace Data
