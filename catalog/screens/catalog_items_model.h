#pragma once

#include "catalog_models.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Catalog titles as poster cards show them: a row, a grid, an actor's movies. Items are added a
// page at a time; a new list replaces the old one.
class CatalogItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a catalog screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role {
        CaptionRole = Qt::UserRole + 1, // catalogTitleWithYear
        PosterUrlRole,                  // catalogPosterUrl, or empty: the card's placeholder
        RatingRole,                     // catalogDisplayRating, or empty: no badge
    };

    explicit CatalogItemsModel(QObject *parent = nullptr);

    void setItems(QList<CatalogItem> items);
    void append(const QList<CatalogItem> &items);
    [[nodiscard]] const QList<CatalogItem> &items() const { return _items; }
    // The item of a row; an empty item for a row that is not there.
    [[nodiscard]] CatalogItem itemAt(int row) const;
    // What a tap on a row opens: "title" the title's name, "localId" its id as a number (null when it
    // is none), "tmdbId" (null when there is none). Empty for a row that is not there.
    [[nodiscard]] Q_INVOKABLE QVariantMap titleAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<CatalogItem> _items;
};
