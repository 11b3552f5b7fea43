#pragma once

#include <QString>

#include <memory>

class AppServices;
class QQmlApplicationEngine;

namespace VelmoApp {

// The application's entry: runs the start-up sequence over the application's services, then
// loads the root into the engine. The host has made the application object; the services
// outlive the engine. Returns false when the root could not be created.
bool main(QQmlApplicationEngine &engine, AppServices &services);

// What the host holds for the whole run: the application's services, made once (AppServices),
// which must outlive the engine that shows them.
class Application
{
public:
    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // A playlist to open once the home screen is up (the command line's), as
    // LocalPlaylistAddress::fromOutside gives it.
    void open(const QString &address);

    // VelmoApp::main over these services.
    bool start(QQmlApplicationEngine &engine);

private:
    std::unique_ptr<AppServices> _services;
};

} // namespace VelmoApp
