#pragma once

#include "search_result.h"

#include <QAbstractListModel>
#include <QList>

// The programmes of the guide search's last answer, in the portal's order. "streams" is a list of
// {label, address, playable} for the stream sheet.
class EpgSearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        TvgLogoRole = Qt::UserRole + 1,
        TvgNameRole,
        CategoryNameRole,
        TitleRole,
        DescriptionRole,
        StartTextRole,
        VariantCountRole,
        StreamsRole,
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setResults(QList<SearchResult> results);
    [[nodiscard]] const QList<SearchResult> &results() const { return _results; }

private:
    QList<SearchResult> _results;
};
