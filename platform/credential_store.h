#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

// Passwords in the platform's credential store (Secret Service on Linux, Credential Manager on
// Windows), one entry per key of the application. Where no credential service exists the
// passwords are kept in memory for this run only (never in a plain file), and persistentChanged
// tells the user interface so that the user can be told.
// Failures of a working service (access denied, ...) throw StoreError.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    // `scope` keeps the entries of a relocated data folder (VELMO_DATA_DIR: a test, a demo) apart
    // from the user's own: it is appended to every key. Empty: the user's own entries.
    explicit CredentialStore(QString service, QString scope = {}, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> readPassword(QString key);
    QCoro::Task<void> writePassword(QString key, QString password);
    QCoro::Task<void> deletePassword(QString key);

    // False once the store had to fall back to memory.
    [[nodiscard]] bool isPersistent() const { return !_inMemory; }

Q_SIGNALS:
    void persistentChanged();

private:
    [[nodiscard]] QString entryKey(const QString &key) const;
    void fallBackToMemory(const QString &reason);

    QString _service;
    QString _scope;
    bool _inMemory = false;
    QHash<QString, QString> _memoryPasswords;
};
