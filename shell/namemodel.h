#pragma once

#include <QAbstractListModel>

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The names of the result list, kept as the catalogue's bytes (which the sort and the details
// work on) and decoded only when shown: a view asks for the few rows it draws. Appended names
// reach the views in one batch on publish(), as telling them row by row costs more than the
// search itself.
class NameModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void clear();
    void append(std::string_view name);
    void publish();
    // Every name, published or not.
    int size() const { return static_cast<int>(m_bytes.size()); }
    const std::string& bytes(int row) const { return m_bytes.at(static_cast<std::size_t>(row)); }
    QString text(int row) const;

private:
    std::vector<std::string> m_bytes;
    int m_published = 0;
};

}
