#pragma once

// The guide's services over a temporary data folder, for tests of the guide search screen
// without the rest of the application; optionally with a saved portal sign-in.

#include "blocking_wait.h"
#include "credential_store.h"
#include "download_transfers.h"
#include "guide_services.h"
#include "network_access.h"
#include "preference_store.h"
#include "settings.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

struct GuideServicesFixture
{
    explicit GuideServicesFixture(Settings portalSettings)
        : settings(std::move(portalSettings))
    {
        NetworkAccess::trustCertificates(settings.extraCaCertificates);
    }

    void saveSignIn(const QString &user, const QString &password)
    {
        blockingWait(services.appPreferences().saveDisplayConfig(user, password));
    }

    QTemporaryDir dataDir;
    Settings settings;
    PreferenceStore preferences{dataDir.filePath(QStringLiteral("preferences.json"))};
    // Its own entries in the credential store, kept apart by the data folder.
    CredentialStore credentials{QStringLiteral("Velmo Player"), dataDir.path()};
    QNetworkAccessManager network;
    DownloadTransfers transfers;
    GuideServices services{settings, network, preferences, credentials, transfers, dataDir.path()};
};
