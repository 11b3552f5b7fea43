/*
 * Registers every embedded .ttf file and makes the family of the first one that loads the
 * application font, leaving the current font alone when none does.
 */
#include "app_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFonts, "velmo.fonts")

using namespace Qt::StringLiterals;

void AppFonts::install()
{
    QString family;
    const QDir fonts(u":/fonts"_s);
    for (const QString &file : fonts.entryList({u"*.ttf"_s})) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        // addApplicationFont returns -1 on failure. Later files are still registered, so their
        // weights are available under the family.
        if (id >= 0 && family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (family.isEmpty()) {
        qCInfo(lcFonts) << "Work Sans is not embedded; using the system sans-serif font";
        return;
    }
    QFont font(family);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}
