#pragma once

#include "epg_guide.h"

#include <QDateTime>
#include <QString>

#include <memory>

// Reads an XMLTV guide file, plain or gzip-compressed (told by its first bytes), in pieces: the
// memory it needs does not grow with the file. A compressed file is inflated on a thread of its
// own while the text already inflated is scanned. Keeps the programmes that start from six hours
// before `now` to 48 hours after it. A malformed UTF-8 sequence in a title reads as U+FFFD (the
// guide cache checks a guide's UTF-8 as it downloads it).
namespace GuideReader {

struct Result
{
    std::shared_ptr<const EpgGuide> guide; // null when the file could not be read
    QString error;                          // why not
    qint64 kept = 0;                        // programmes kept
};

// A text larger than this is refused (a small compressed file may inflate to any size).
constexpr qint64 maxTextBytes = qint64(2) << 30;

[[nodiscard]] Result readFile(const QString &path, const QDateTime &now);

} // namespace GuideReader
