/*
 * Renders playlist entries into one text, joining each path and absolute logo to its base address,
 * and encodes it as UTF-8 at the end.
 */
#include "demo_playlist.h"

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

QByteArray DemoPlaylist::render(const QList<DemoCatalog::Entry> &entries, const QUrl &httpBase,
                                const QUrl &mediaBase, Format format)
{
    const QString newline = format.lineEnding == LineEnding::CrLf ? u"\r\n"_s : u"\n"_s;
    // Entry paths begin with a slash, so the base should not end in one.
    const QString http = httpBase.toString(QUrl::StripTrailingSlash);
    const QString media = mediaBase.toString();

    QString text = u"#EXTM3U"_s + newline;
    for (const DemoCatalog::Entry &entry : entries) {
        QString logo;
        // An entry without a logo still gets the tvg-logo attribute, left empty.
        if (!entry.logo.isEmpty())
            logo = entry.logoStyle == DemoCatalog::LogoStyle::Relative ? entry.logo : media + entry.logo;
        text += u"#EXTINF:-1 tvg-id=\"%1\" tvg-name=\"%2\" tvg-logo=\"%3\" group-title=\"%4\",%2"_s.arg(
                    entry.tvgId, entry.name, logo, entry.group)
            + newline;
        text += http + entry.path + newline;
    }

    QByteArray bytes = text.toUtf8();
    // The mark has to be the very first bytes, before "#EXTM3U".
    if (format.byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

} // namespace DemoPortalDetail
