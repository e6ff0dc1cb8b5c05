#pragma once

#include <QLoggingCategory>

// Everything the data module logs: refused connections, failed statements with their details.
Q_DECLARE_LOGGING_CATEGORY(lcData)
