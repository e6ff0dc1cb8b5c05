/*
 * Ties a transaction of TDM to the life of an object: the constructor begins it, and the
 * destructor rolls back whatever was neither committed nor rolled back.
 */
#include "transaction.h"

#include "datalog.h"
#include "tdm.h"

using namespace Qt::StringLiterals;

namespace Data {

Transaction::Transaction(TDM &dm, Common::Error &error)
    : m_dm(dm)
    , m_active(dm.beginTransaction(error))
{}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    Common::Error error;
    if (!m_dm.rollback(error))
        qCWarning(lcData).noquote() << "rollback refused:" << error.text << error.details;
}

bool Transaction::commit(Common::Error &error)
{
    if (!m_active) {
        error = {u"Onaylanacak bir veritabanı işlemi yok."_s, u"COMMIT"_s};
        return false;
    }
    if (m_dm.commit(error)) {
        m_active = false;
        return true;
    }
    rollback(error);
    return false;
}

void Transaction::rollback(Common::Error &error)
{
    if (!m_active)
        return;
    // Cleared before the attempt, so the destructor does not repeat a refused rollback.
    m_active = false;
    Common::Error refused;
    if (!m_dm.rollback(refused))
        error.details += u" | geri alma: "_s + refused.text + u' ' + refused.details;
}

} // namespace Data
