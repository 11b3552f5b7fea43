#include "credential_store.h"

#include "store_error.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <qt6keychain/keychain.h>


Q_LOGGING_CATEGORY(lcCredentials, "velmo.credentials")

using namespace Qt::StringLiterals;

namespace {

// Errors that mean "there is no credential service here", as opposed to a service that refused.
bool meansNoService(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

// Runs the job to its end. The store may be gone by then (the application closing while the
// credential service still answers): nothing of it is touched any more, and the caller, whose
// own state went with it, gets a StoreError instead of a result.
template<typename Job>
QCoro::Task<void> finished(Job &job, const QObject *store)
{
    const QPointer<const QObject> alive(store);
    job.setAutoDelete(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (!alive)
        throw StoreError(u"The credential store closed"_s);
}

} // namespace

CredentialStore::CredentialStore(QString service, QString scope, QObject *parent)
    : QObject(parent)
    , _service(std::move(service))
    , _scope(std::move(scope))
{
}

QString CredentialStore::entryKey(const QString &key) const
{
    return _scope.isEmpty() ? key : key + u'@' + _scope;
}

void CredentialStore::fallBackToMemory(const QString &reason)
{
    // The reason comes from the keychain library and never carries the secret.
    qCWarning(lcCredentials).noquote() << "No credential service available (" << reason
                                       << "); the portal password is kept for this session only";
    _inMemory = true;
    Q_EMIT persistentChanged();
}

QCoro::Task<std::optional<QString>> CredentialStore::readPassword(QString key)
{
    if (!_inMemory) {
        QKeychain::ReadPasswordJob job(_service);
        job.setKey(entryKey(key));
        co_await finished(job, this);
        if (job.error() == QKeychain::NoError)
            co_return job.textData();
        if (job.error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (!meansNoService(job.error()))
            throw StoreError(u"Could not read the saved password: "_s + job.errorString());
        fallBackToMemory(job.errorString());
    }
    const auto found = _memoryPasswords.constFind(key);
    co_return found == _memoryPasswords.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<void> CredentialStore::writePassword(QString key, QString password)
{
    if (!_inMemory) {
        QKeychain::WritePasswordJob job(_service);
        job.setKey(entryKey(key));
        job.setTextData(password);
        co_await finished(job, this);
        if (job.error() == QKeychain::NoError)
            co_return;
        if (!meansNoService(job.error()))
            throw StoreError(u"Could not save the password: "_s + job.errorString());
        fallBackToMemory(job.errorString());
    }
    _memoryPasswords.insert(key, std::move(password));
}

QCoro::Task<void> CredentialStore::deletePassword(QString key)
{
    _memoryPasswords.remove(key);
    if (_inMemory)
        co_return;
    QKeychain::DeletePasswordJob job(_service);
    job.setKey(entryKey(key));
    co_await finished(job, this);
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        co_return;
    if (!meansNoService(job.error()))
        throw StoreError(u"Could not remove the saved password: "_s + job.errorString());
    fallBackToMemory(job.errorString());
}
