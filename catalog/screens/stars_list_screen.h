#pragma once

#include "browse_services.h"
#include "catalog_stars_model.h"
#include "catalog_stars_service.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The list of actors or of actresses from the portal's actor search; it needs no login. A tap on
// a row opens that actor's movies (the view pushes them).
class StarsListScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    // "Actors" or "Actress".
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY genderChanged REQUIRED FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged FINAL)
    Q_PROPERTY(CatalogStarsModel *actors READ actors CONSTANT FINAL)

public:
    // How many actors the list asks for.
    static constexpr int listSize = 40;

    explicit StarsListScreen(QObject *parent = nullptr);
    ~StarsListScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once.
    void setServices(BrowseServices *services);
    [[nodiscard]] QString gender() const { return _gender; }
    void setGender(const QString &gender);

    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString error() const { return _error; }
    [[nodiscard]] CatalogStarsModel *actors() { return &_actors; }

    // When the page opens.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void servicesChanged();
    void genderChanged();
    void stateChanged();

private:
    QCoro::Task<void> _load();

    BrowseServices *_services = nullptr;
    std::unique_ptr<CatalogStarsService> _stars;
    QString _gender;
    bool _loading = true;
    QString _error;
    CatalogStarsModel _actors;
};
