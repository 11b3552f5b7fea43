#include "credential_store.h"

#include "store_error.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcCredentials, "velmo.credentials")

using namespace Qt::StringLiterals;

namespace {

// Errors that mean "there is no credential service here", as opposed to a service that refused.
bool meansNoService(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

template<typename Job>
QCoro::Task<void> finished(Job &job)
{
    job.setAutoDelete(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

// VELMO_DATA_DIR relocates all state, the saved passwords included: their entries are keyed by
// the folder, so a relocated run (a test, a demo) never reads or overwrites the user's own.
QString entryKey(QString key)
{
    if (qEnvironmentVariableIsSet("VELMO_DATA_DIR"))
        key += u'@' + qEnvironmentVariable("VELMO_DATA_DIR");
    return key;
}

const QString serviceName = u"Velmo Player"_s;

} // namespace

CredentialStore &CredentialStore::instance()
{
    static CredentialStore store(serviceName, entryKey(u"portal_sync_token"_s));
    return store;
}

CredentialStore &CredentialStore::forPlaylistUser(const QString &userName)
{
    static std::map<QString, std::unique_ptr<CredentialStore>> stores;
    std::unique_ptr<CredentialStore> &store = stores[userName];
    if (!store)
        store = std::make_unique<CredentialStore>(serviceName, entryKey(u"portal_playlist_password:"_s + userName));
    return *store;
}

CredentialStore::CredentialStore(QString service, QString key, QObject *parent)
    : QObject(parent)
    , _service(std::move(service))
    , _key(std::move(key))
{
}

void CredentialStore::fallBackToMemory(const QString &reason)
{
    // The reason comes from the keychain library and never carries the secret.
    qCWarning(lcCredentials).noquote() << "No credential service available (" << reason
                                       << "); the portal password is kept for this session only";
    _inMemory = true;
    Q_EMIT persistentChanged();
}

QCoro::Task<std::optional<QString>> CredentialStore::readPassword()
{
    if (!_inMemory) {
        QKeychain::ReadPasswordJob job(_service);
        job.setKey(_key);
        co_await finished(job);
        if (job.error() == QKeychain::NoError)
            co_return job.textData();
        if (job.error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (!meansNoService(job.error()))
            throw StoreError(u"Could not read the saved password: "_s + job.errorString());
        fallBackToMemory(job.errorString());
    }
    co_return _memoryPassword;
}

QCoro::Task<void> CredentialStore::writePassword(QString password)
{
    if (!_inMemory) {
        QKeychain::WritePasswordJob job(_service);
        job.setKey(_key);
        job.setTextData(password);
        co_await finished(job);
        if (job.error() == QKeychain::NoError)
            co_return;
        if (!meansNoService(job.error()))
            throw StoreError(u"Could not save the password: "_s + job.errorString());
        fallBackToMemory(job.errorString());
    }
    _memoryPassword = std::move(password);
}

QCoro::Task<void> CredentialStore::deletePassword()
{
    _memoryPassword.reset();
    if (_inMemory)
        co_return;
    QKeychain::DeletePasswordJob job(_service);
    job.setKey(_key);
    co_await finished(job);
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        co_return;
    if (!meansNoService(job.error()))
        throw StoreError(u"Could not remove the saved password: "_s + job.errorString());
    fallBackToMemory(job.errorString());
}
