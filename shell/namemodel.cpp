#include "namemodel.h"

#include "textcodec.h"

namespace shell {

int NameModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_bytes.size());
}

QVariant NameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return text(index.row());
}

void NameModel::clear()
{
    beginResetModel();
    m_bytes.clear();
    m_texts.clear();
    endResetModel();
}

void NameModel::append(std::string_view name)
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_bytes.emplace_back(name);
    m_texts.push_back(DisplayText(name));
    endInsertRows();
}

}
