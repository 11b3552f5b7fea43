#pragma once

#include "catalog_stars_models.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// Actors as their avatars show them: a name and a picture (empty: the person icon).
class CatalogPeopleModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a catalog screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role { NameRole = Qt::UserRole + 1, ImageUrlRole };

    explicit CatalogPeopleModel(QObject *parent = nullptr);

    void setPeople(QList<CatalogStarPerson> people);
    // The name of a row; empty for a row that is not there.
    [[nodiscard]] QString nameAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<CatalogStarPerson> _people;
};
