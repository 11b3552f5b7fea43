#include "main.h"

#include "app_fonts.h"
#include "playback/velmo_watch_history_service.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include <clocale>

Q_LOGGING_CATEGORY(lcStartup, "velmo.startup")

using namespace Qt::StringLiterals;

bool VelmoApp::main(QQmlApplicationEngine &engine)
{
    // 1. The user-interface toolkit: style and fonts.
    QQuickStyle::setStyle(u"Material"_s);
    AppFonts::install();

    // 2. The playback back end: libmpv refuses to start under a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");

    // 3. The watch history, before any screen reads it.
    WatchHistoryService::instance().load();

    // 4-6. TV platform service, guide cache and orientations join here as they land.

    // 7. The root.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(u"qrc:/qt/qml/Velmo/Main.qml"_s));
    if (engine.rootObjects().isEmpty()) {
        qCCritical(lcStartup) << "The application root could not be created";
        return false;
    }
    return true;
}
