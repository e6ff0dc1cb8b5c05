/*
 * Defines the logging category lcData, which is filtered as "dealer.data".
 */
#include "datalog.h"

Q_LOGGING_CATEGORY(lcData, "dealer.data")
