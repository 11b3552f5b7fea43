#pragma once

#include "browse_services.h"
#include "catalog_items_model.h"
#include "catalog_stars_service.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The movies of one actor, for the portal user of the saved login (its user name is enough here).
// A message stands in for the grid when there is no login, no movie or no answer.
class CatalogActorGridScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged REQUIRED FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged FINAL)
    Q_PROPERTY(CatalogItemsModel *movies READ movies CONSTANT FINAL)

public:
    explicit CatalogActorGridScreen(QObject *parent = nullptr);
    ~CatalogActorGridScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once.
    void setServices(BrowseServices *services);
    [[nodiscard]] QString name() const { return _name; }
    void setName(const QString &name);

    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString message() const { return _message; }
    [[nodiscard]] CatalogItemsModel *movies() { return &_movies; }

    // When the page opens, and on "Retry".
    Q_INVOKABLE void load();

Q_SIGNALS:
    void servicesChanged();
    void nameChanged();
    void stateChanged();

private:
    QCoro::Task<void> _load();
    void finish(const QString &message);

    BrowseServices *_services = nullptr;
    std::unique_ptr<CatalogStarsService> _stars;
    QString _name;
    bool _loading = true;
    QString _message;
    CatalogItemsModel _movies;
};
