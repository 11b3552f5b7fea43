#pragma once

#include "demo_catalog.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

namespace DemoPortalDetail {

// Writes the demo M3U playlist: "#EXTM3U", then per entry an "#EXTINF:-1 tvg-... group-title=..,Name"
// line and the entry's absolute URL on the portal's http base.
class DemoPlaylist
{
public:
    enum class LineEnding { Lf, CrLf };

    struct Format
    {
        LineEnding lineEnding = LineEnding::Lf;
        bool byteOrderMark = false;
    };

    // mediaBase ends in "/media/"; absolute logos are written on it.
    static QByteArray render(const QList<DemoCatalog::Entry> &entries, const QUrl &httpBase, const QUrl &mediaBase,
                             Format format);
};

} // namespace DemoPortalDetail
