#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class CredentialStore;

// A portal user's playlist address is "https://{portalHost}/u/{user}/{password}". Saved playlists
// never hold the password: the saved address carries a placeholder in its place and the password
// lives in the credential store under the user name, to be filled in when the playlist is opened.
// Saved addresses of earlier versions, with the password inside, are left as they are and load
// unchanged.
class PortalUserAddress
{
public:
    // `portalHttpsBase` is "https://{portalHost}" (or what the settings put in its place).
    PortalUserAddress(QString portalHttpsBase, CredentialStore &credentials);

    // Stands for the password in a saved address: "{password}".
    [[nodiscard]] static QString passwordPlaceholder();

    // "https://{portalHost}/u/{path}", the path inserted as typed.
    [[nodiscard]] QString forPath(const QString &path) const;
    // A signed-in user's own playlist, "https://{portalHost}/u/{user}/{password}", with both
    // percent-encoded as path segments: a "/", "?", "#", "%" or blank in either still names this
    // user's playlist, and the portal reads them back as they were typed.
    [[nodiscard]] QString personalPlaylist(const QString &userName, const QString &password) const;
    // The saved form of a user's address.
    [[nodiscard]] QString savedForm(const QString &userName) const;
    // The user name when `savedUrl` is a saved form.
    [[nodiscard]] std::optional<QString> userOfSavedForm(const QString &savedUrl) const;

    QCoro::Task<void> rememberPassword(QString userName, QString password);
    // The address to load: a saved form with its password filled in, any other address unchanged.
    // Nothing when the saved form's password is not in the credential store.
    QCoro::Task<std::optional<QString>> resolve(QString savedUrl);
    // Removes the password of a saved form; other addresses have none.
    QCoro::Task<void> forgetPassword(QString savedUrl);

private:
    [[nodiscard]] QString userAddressPrefix() const;

    QString _portalHttpsBase;
    CredentialStore &_credentials;
};
