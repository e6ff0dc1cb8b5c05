#pragma once

#include "common/error.h"

namespace Data {

class TDM;

// One write that must be whole: begun when made, rolled back when it goes out of scope unless
// commit() succeeded. A failed commit rolls back too, so no path leaves the connection inside an
// open transaction.
class Transaction
{
public:
    // Begins at once; isActive() tells whether it did (error says why not).
    Transaction(TDM &dm, Common::Error &error);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    // False when the database refused it; everything is then rolled back.
    bool commit(Common::Error &error);
    // Ends it now; a refused rollback is added to error's details.
    void rollback(Common::Error &error);

private:
    TDM &m_dm;
    bool m_active = false;
};

} // namespace Data
