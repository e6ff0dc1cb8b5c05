#pragma once

class QAbstractItemModel;

namespace Account {

// The invoice lines (FatHarEkstre) as the detailed report reads them, with their master link to
// the statement.
class IStatementLines
{
public:
    virtual ~IStatementLines() = default;

    // Makes (true) or drops (false) the master link of the lines to the statement.
    virtual void setLinesLinked(bool linked) = 0;
    // Opens the lines of the document of a statement row (a row of the statement model); false
    // when they could not be read, the error already shown to the user.
    virtual bool openLinesOf(int statementRow) = 0;
    // The lines opened last: a table model whose header names the fields.
    virtual const QAbstractItemModel &invoiceLines() const = 0;
};

} // namespace Account
