#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class BrowseServices;

// What the catalog's home screens (movies, the series hub) share: they ask for nothing without a
// portal sign-in of both user name and password and say so instead; a load shows its rows together
// once all have answered; a load started later makes the answers of an earlier one void.
class CatalogHome : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString loginMessage READ loginMessage NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY messagesChanged FINAL)

public:
    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once; the first load starts.
    void setServices(BrowseServices *services);
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString loginMessage() const { return _loginMessage; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }

    // Loads every row again (pull to refresh).
    Q_INVOKABLE void refresh();
    virtual QCoro::Task<void> load() = 0;

Q_SIGNALS:
    void servicesChanged();
    void loadingChanged();
    void messagesChanged();

protected:
    // `loginText`: what the screen says without a sign-in.
    CatalogHome(QString loginText, QObject *parent);

    // The screen's clients, made once the services are there.
    virtual void makeClients(BrowseServices &services) = 0;
    // Starts a load: its generation.
    quint64 beginLoad() { return ++_generation; }
    // The portal user name to load for, the screen then loading; nothing when there is no full
    // sign-in (the login message is shown), or when the load is void or the screen gone meanwhile.
    QCoro::Task<std::optional<QString>> signedInUser(quint64 generation);
    [[nodiscard]] bool isCurrent(quint64 generation) const { return generation == _generation; }
    // Ends a load that was shown, with its error message (empty: none).
    void endLoad(const QString &error);

private:
    void setLoading(bool loading);
    void setMessages(const QString &login, const QString &error);

    const QString _loginText;
    BrowseServices *_services = nullptr;
    bool _loading = true;
    QString _loginMessage;
    QString _errorMessage;
    quint64 _generation = 0;
};
