/*
 * Hands a Qt view names read live from the result list, uncopied.
 */
#include "namemodel.h"

#include "resultlist.h"
#include "textcodec.h"

namespace shell {

NameModel::NameModel(const catalogue::ResultList& rows, QObject* parent)
    : QAbstractListModel(parent)
    , m_rows(rows)
{
}

int NameModel::rowCount(const QModelIndex& parent) const
{
    // Rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant NameModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || role != Qt::DisplayRole)
        return {};
    return DisplayText(m_rows.name(static_cast<std::size_t>(index.row())));
}

void NameModel::reset()
{
    // The rows have changed already; this pair makes attached views drop their selection and
    // reread.
    beginResetModel();
    endResetModel();
}

}
