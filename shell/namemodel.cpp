#include "namemodel.h"

#include "textcodec.h"

namespace shell {

int NameModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_published;
}

QVariant NameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return text(index.row());
}

QString NameModel::text(int row) const
{
    return DisplayText(bytes(row));
}

void NameModel::clear()
{
    beginResetModel();
    m_bytes.clear();
    m_published = 0;
    endResetModel();
}

void NameModel::append(std::string_view name)
{
    m_bytes.emplace_back(name);
}

void NameModel::publish()
{
    if (m_published == size())
        return;
    beginInsertRows({}, m_published, size() - 1);
    m_published = size();
    endInsertRows();
}

}
