#include "main.h"

#include "app_fonts.h"
#include "app_services.h"
#include "detached_task.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <clocale>

Q_LOGGING_CATEGORY(lcStartup, "velmo.startup")

using namespace Qt::StringLiterals;

bool VelmoApp::main(QQmlApplicationEngine &engine, AppServices &services)
{
    // 1. The user-interface toolkit: style and fonts.
    QQuickStyle::setStyle(u"Material"_s);
    AppFonts::install();

    // 2. The playback back end: libmpv refuses to start under a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");

    // 3. The watch history, before any screen reads it.
    services.history().load();

    //    The downloads that a quit interrupted go on, from what is already on disk.
    services.downloads()->manager().restore();

    // 4. The TV platform service: whether this is a TV, and the remote-key channel.
    services.tvPlatform()->initialize();

    // 5. The guide cache: downloaded or read in the background while the first screens show.
    startDetached(&services, services.guide()->guideCache().initialize(), [](const QString &message) {
        qCWarning(lcStartup) << "The programme guide could not be loaded:" << message;
    });

    // 6. All four orientations are allowed; a desktop window has none, so there is nothing to
    //    ask for.

    // 7. The root, given the services.
    engine.setNetworkAccessManagerFactory(&services.imageCache());
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties({{u"services"_s, QVariant::fromValue(&services)}});
    engine.load(QUrl(u"qrc:/qt/qml/Velmo/Main.qml"_s));
    if (engine.rootObjects().isEmpty()) {
        qCCritical(lcStartup) << "The application root could not be created";
        return false;
    }
    return true;
}

VelmoApp::Application::Application()
    : _services(std::make_unique<AppServices>())
{
}

VelmoApp::Application::~Application() = default;

void VelmoApp::Application::open(const QString &address)
{
    _services->browse()->openRequests()->request(address);
}

bool VelmoApp::Application::start(QQmlApplicationEngine &engine)
{
    return main(engine, *_services);
}
