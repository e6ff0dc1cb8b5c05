/*
 * Writes one edited field of a dataset row back to its table. post() checks the field against the
 * declared names, takes the key from the dataset row, runs a counted UPDATE and lets the number of
 * changed rows decide the outcome. The dataset is touched only after exactly one row was reported.
 */
#include "tablewriter.h"

#include "dataset.h"
#include "tdm.h"

using namespace Qt::StringLiterals;

namespace Data {

// Holds the data module by reference, so it must outlive the writer. Table, key and field names
// become part of the SQL text, so they must be fixed names from the program.
TableWriter::TableWriter(TDM &dm,
                         const QString &table,
                         const QStringList &writableFields,
                         const QString &keyField)
    : m_dm(dm)
    , m_table(table)
    , m_writableFields(writableFields)
    , m_keyField(keyField)
{}

bool TableWriter::isWritable(const QString &field) const
{
    return m_writableFields.contains(field, Qt::CaseInsensitive);
}

TableWriter::Outcome TableWriter::post(Dataset &dataset,
                                       int row,
                                       const QString &field,
                                       const QVariant &value,
                                       Common::Error &error) const
{
    // The statement is built from the declared names only; the field a caller passes selects
    // one of them and never reaches the text itself.
    qsizetype declared = m_writableFields.size() - 1;
    // Searches from the end; `declared` reaches -1 when no name matches, which also covers an
    // empty list.
    while (declared >= 0 && m_writableFields.at(declared).compare(field, Qt::CaseInsensitive) != 0)
        --declared;
    if (declared < 0) {
        error = Common::Error{u"%1 alanı bu listede değiştirilemez."_s.arg(field),
                              u"%1.%2 is not writable"_s.arg(m_table, field)};
        return Outcome::Failed;
    }
    const QVariant key = dataset.value(row, m_keyField);
    if (!key.isValid() || key.isNull()) {
        error = Common::Error{u"Değiştirilecek satır bulunamadı."_s,
                              u"%1: row %2 has no %3"_s.arg(dataset.name()).arg(row).arg(m_keyField)};
        return Outcome::Failed;
    }
    const QString &column = m_writableFields.at(declared);
    const QString sql = u"UPDATE %1 SET %2=:VALUE WHERE %3=:KEY"_s.arg(m_table, column, m_keyField);
    int changed = -1;
    if (!m_dm.runCounted(sql, {{u"VALUE"_s, value}, {u"KEY"_s, key}}, changed, error))
        return Outcome::Failed;
    // The statement ran but matched no key: the dataset row stays as it was and no error is set
    // here, so callers must handle RowGone apart from Failed.
    if (changed == 0)
        return Outcome::RowGone;
    // The key field is expected to identify a single row; a higher count is reported as a failure
    // and the dataset keeps its old value.
    if (changed > 1) {
        error = Common::Error{u"Beklenmeyen sayıda satır değişti."_s,
                              u"%1: %2 rows for key %3"_s.arg(sql).arg(changed).arg(key.toString())};
        return Outcome::Failed;
    }
    dataset.setValue(row, column, value);
    return Outcome::Written;
}

} // namespace Data
