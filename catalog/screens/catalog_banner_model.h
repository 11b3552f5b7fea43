#pragma once

#include "catalog_banner_models.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Banner titles as the series carousel shows them: a title over a landscape picture.
class CatalogBannerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a catalog screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        PictureUrlRole, // the backdrop, else the poster; empty: a plain page
    };

    explicit CatalogBannerModel(QObject *parent = nullptr);

    void setBanners(QList<CatalogBannerItem> banners);
    // What opening a row's title takes: {title, localId (a number, or null), tmdbId (decimal text,
    // or null)}.
    Q_INVOKABLE QVariantMap titleAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<CatalogBannerItem> _banners;
};
