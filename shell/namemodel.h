#pragma once

#include <QAbstractListModel>

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The names of the result list: kept as the catalogue's bytes (which the sort and the details
// work on) and as the text shown.
class NameModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void clear();
    void append(std::string_view name);
    const std::string& bytes(int row) const { return m_bytes.at(static_cast<std::size_t>(row)); }
    const QString& text(int row) const { return m_texts.at(static_cast<std::size_t>(row)); }

private:
    std::vector<std::string> m_bytes;
    std::vector<QString> m_texts;
};

}
