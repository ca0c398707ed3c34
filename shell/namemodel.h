#pragma once

#include <QAbstractListModel>

namespace catalogue {
class ResultList;
}

namespace shell {

// The result list's names for a Qt view, read-only. The rows stay the catalogue's bytes in the
// core and are decoded only for the few rows a view draws.
class NameModel : public QAbstractListModel
{
public:
    explicit NameModel(const catalogue::ResultList& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The rows were replaced or reordered.
    void reset();

private:
    const catalogue::ResultList& m_rows;
};

}
