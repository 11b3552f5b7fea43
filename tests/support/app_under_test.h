#pragma once

// The whole application as the host starts it: its services made anew from the environment (a
// new AppUnderTest is a restart of the program) and its root loaded into a new engine.

#include "app_services.h"
#include "main.h"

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
