#pragma once

#include "catalog_stars_models.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// Actors as the actor list shows them: a name and a picture (empty: the avatar's person icon).
class CatalogStarsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the actor list")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        ImageUrlRole,
    };

    explicit CatalogStarsModel(QObject *parent = nullptr);

    void setStars(QList<CatalogStarPerson> stars);
    // The actor's name of a row; empty for a row that is not there.
    [[nodiscard]] Q_INVOKABLE QString nameAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<CatalogStarPerson> _stars;
};
