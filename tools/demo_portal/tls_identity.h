#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

namespace DemoPortalDetail {

// The portal's self-signed TLS certificate (CN localhost, IP 127.0.0.1, marked as a CA so that a
// client can trust it as its own root) and private key, kept in a folder as cert.pem and key.pem.
class TlsIdentity
{
public:
    // Loads the pair from the folder, making it first with the openssl tool when it is missing
    // or unreadable.
    static std::optional<TlsIdentity> loadOrCreate(const QString &dir, QString *error);

    [[nodiscard]] const QSslCertificate &certificate() const { return _certificate; }
    [[nodiscard]] const QSslKey &privateKey() const { return _privateKey; }
    [[nodiscard]] const QString &certificatePath() const { return _certificatePath; }

private:
    static std::optional<TlsIdentity> load(const QString &certificatePath, const QString &keyPath);
    static bool create(const QString &certificatePath, const QString &keyPath, QString *error);

    QSslCertificate _certificate;
    QSslKey _privateKey;
    QString _certificatePath;
};

} // namespace DemoPortalDetail
