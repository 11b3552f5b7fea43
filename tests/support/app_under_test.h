#pragma once

// The whole application as the host starts it: its services made anew from the environment (a
// new AppUnderTest is a restart of the program) and its root loaded into a new engine.

#include "app_services.h"
#include "legal_agreement_store.h"
#include "main.h"
#include "preference_store.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

class AppUnderTest
{
public:
    // `mpvOptions` go to every player (tests pass {"ao", "null"}: no sound device needed).
    explicit AppUnderTest(PlaybackEngine::OptionList mpvOptions = {})
    {
        AppServices::Options options = AppServices::Options::fromEnvironment();
        options.mpvOptions = std::move(mpvOptions);
        services = std::make_unique<AppServices>(std::move(options));
    }

    // The data folder of every AppUnderTest made after this, in which the watchlist agreement is
    // accepted already (no agreement dialog over the screens under test).
    static void useDataFolderPastAgreement(const QString &dataDir)
    {
        qputenv("VELMO_DATA_DIR", dataDir.toUtf8());
        PreferenceStore preferences(QDir(dataDir).filePath(QStringLiteral("preferences.json")));
        LegalAgreementStore(preferences).acceptWatchlistAgreement();
    }

    // Loads the root; the window stays hidden, as the host shows it only after its first frame.
    QQuickWindow *load()
    {
        if (!VelmoApp::main(engine, *services))
            return nullptr;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        return window;
    }

    // Loads the root and shows the window; null when it was not exposed.
    QQuickWindow *show()
    {
        if (!load())
            return nullptr;
        window->show();
        return QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // Before the engine: the services outlive the views that use them.
    std::unique_ptr<AppServices> services;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};
