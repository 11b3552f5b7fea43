/*
 * Supplies the certificate and private key for TLS from a folder, making them with the openssl
 * tool when they cannot be loaded. A pair that loads is reused as it is, so the certificate stays
 * the same between starts. Otherwise the folder is made, create() writes a new pair, and load()
 * reads it back, so both ways hand out an identity parsed from the stored files.
 */
#include "tls_identity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

constexpr int opensslTimeoutMs = 60'000;

} // namespace

// On failure the result is empty and the reason is in error, which must not be null. A first load
// that fails writes nothing there, as it only leads to creating the pair.
std::optional<TlsIdentity> TlsIdentity::loadOrCreate(const QString &dir, QString *error)
{
    const QString certificatePath = QDir(dir).filePath(u"cert.pem"_s);
    const QString keyPath = QDir(dir).filePath(u"key.pem"_s);
    if (auto identity = load(certificatePath, keyPath))
        return identity;

    if (!QDir().mkpath(dir)) {
        *error = u"cannot create the folder %1"_s.arg(dir);
        return std::nullopt;
    }
    if (!create(certificatePath, keyPath, error))
        return std::nullopt;
    if (auto identity = load(certificatePath, keyPath))
        return identity;
    *error = u"openssl wrote a certificate or key that cannot be read (%1)"_s.arg(dir);
    return std::nullopt;
}

// Succeeds only with both files readable and parsed. The key is read as RSA without a passphrase,
// so it has to match the options create() gives to openssl.
std::optional<TlsIdentity> TlsIdentity::load(const QString &certificatePath, const QString &keyPath)
{
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    TlsIdentity identity;
    identity._certificate = QSslCertificate(&certificateFile, QSsl::Pem);
    identity._privateKey = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
    identity._certificatePath = certificatePath;
    if (identity._certificate.isNull() || identity._privateKey.isNull())
        return std::nullopt;
    return identity;
}

bool TlsIdentity::create(const QString &certificatePath, const QString &keyPath, QString *error)
{
    const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
    if (openssl.isEmpty()) {
        *error = u"the openssl tool is not installed (Debian package openssl)"_s;
        return false;
    }
    // Written under temporary names and renamed at the end, so that an interrupted run leaves
    // no half pair behind that a later start would take as complete.
    const QString newCertificate = certificatePath + u".new"_s;
    const QString newKey = keyPath + u".new"_s;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(openssl, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"3650"_s,
                            u"-subj"_s, u"/CN=localhost"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1,DNS:localhost"_s,
                            u"-addext"_s, u"basicConstraints=critical,CA:TRUE"_s, u"-keyout"_s, newKey, u"-out"_s,
                            newCertificate});
    const bool finished = process.waitForFinished(opensslTimeoutMs);
    // finished is also false when the process could not start. The exit code counts only after a
    // normal exit, so both are tested.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!finished)
            process.kill();
        *error = u"openssl could not make the TLS certificate: %1"_s.arg(
            QString::fromLocal8Bit(process.readAll()).trimmed());
        QFile::remove(newCertificate);
        QFile::remove(newKey);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old pair must go first.
    QFile::remove(keyPath);
    QFile::remove(certificatePath);
    // If the second rename fails, the key is left alone; load() refuses a key without its
    // certificate, so the next start creates the pair again.
    if (!QFile::rename(newKey, keyPath) || !QFile::rename(newCertificate, certificatePath)) {
        *error = u"cannot store the TLS certificate in %1"_s.arg(certificatePath);
        return false;
    }
    return true;
}

} // namespace DemoPortalDetail
