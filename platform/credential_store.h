#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The portal password lives in the platform's credential store (Secret Service on Linux,
// Credential Manager on Windows), in one entry of the application. Where no credential service
// exists the password is kept in memory for this run only (never in a plain file), and
// persistentChanged tells the user interface so that the user can be told.
// Failures of a working service (access denied, ...) throw StoreError.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    // The portal sign-in's password.
    static CredentialStore &instance();
    // The password of one portal user whose playlist is saved (several users may be saved; the
    // sign-in is only the last one entered). One process-wide store per user name.
    static CredentialStore &forPlaylistUser(const QString &userName);

    explicit CredentialStore(QString service, QString key, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> readPassword();
    QCoro::Task<void> writePassword(QString password);
    QCoro::Task<void> deletePassword();

    // False once the store had to fall back to memory.
    [[nodiscard]] bool isPersistent() const { return !_inMemory; }

Q_SIGNALS:
    void persistentChanged();

private:
    void fallBackToMemory(const QString &reason);

    QString _service;
    QString _key;
    bool _inMemory = false;
    std::optional<QString> _memoryPassword;
};
