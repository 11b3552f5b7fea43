/*
 * Turns the end of a URL into a plain file name and finds a path for it that nothing holds yet.
 * fromUrl() takes the segment while it is still percent-encoded and decodes it before safe()
 * cleans it, so a separator written as %2F is replaced too. uniquePath() only looks: it creates no
 * file and makes no reservation, so the caller has to claim the path it gets.
 */
#include "download_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-16 units, as QString does, not in bytes.
constexpr qsizetype maxNameLength = 160;
// Looks for .part0 to .part7; a part numbered higher would go unnoticed.
constexpr int maxPartFiles = 8;

bool isRefusedCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || u"/\\<>:\"|?*"_s.contains(c);
}

// Windows reserves these names with an extension too: "nul" and "con.txt" match, "console" does
// not.
bool isWindowsDeviceName(const QString &name)
{
    static const QRegularExpression device(u"^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// Cuts the base name so that the whole name fits, keeping a short extension.
QString bounded(const QString &name)
{
    if (name.size() <= maxNameLength)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // An extension counts up to 10 characters, dot included; after a longer tail the dot is taken
    // as part of the text. A 200-character name ending in ".mp4" keeps 156 characters and the
    // extension.
    const QString extension = dot > 0 && name.size() - dot <= 10 ? name.sliced(dot) : QString();
    QString base = name.first(maxNameLength - extension.size());
    // The cut may fall inside a surrogate pair, whose first half alone is not valid text.
    if (base.back().isHighSurrogate())
        base.chop(1);
    return base + extension;
}

bool isTaken(const QString &path, const std::function<bool(const QString &)> &isReserved)
{
    if (QFileInfo::exists(path) || QFileInfo::exists(path + u".temp"_s) || (isReserved && isReserved(path)))
        return true;
    for (int part = 0; part < maxPartFiles; ++part)
        if (QFileInfo::exists(path + u".part"_s + QString::number(part)))
            return true;
    return false;
}

} // namespace

QString DownloadFileName::safe(const QString &name, const QString &fallback)
{
    QString plain;
    plain.reserve(name.size());
    for (QChar c : name)
        plain.append(isRefusedCharacter(c) ? u'_' : c);
    // Dots and spaces are stripped in any mixture, so ".." and ". ." end up empty and give the
    // fallback.
    while (plain.startsWith(u'.') || plain.startsWith(u' '))
        plain.remove(0, 1);
    while (plain.endsWith(u'.') || plain.endsWith(u' '))
        plain.chop(1);
    if (plain.isEmpty())
        return fallback;
    if (isWindowsDeviceName(plain))
        plain.prepend(u'_');
    return bounded(plain);
}

QString DownloadFileName::fromUrl(const QString &url, const QString &taskId)
{
    const QString fallback = u"video_%1.mp4"_s.arg(taskId);
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    // Without a slash lastIndexOf() gives -1, and the whole path is the segment.
    const QString lastSegment = path.sliced(path.lastIndexOf(u'/') + 1);
    if (lastSegment.isEmpty())
        return fallback;
    return safe(QUrl::fromPercentEncoding(lastSegment.toUtf8()), fallback);
}

QString DownloadFileName::uniquePath(const QString &dir, const QString &fileName,
                                     const std::function<bool(const QString &)> &isReserved)
{
    const QDir folder(dir);
    QString path = folder.filePath(fileName);
    if (!isTaken(path, isReserved))
        return path;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot > 0 ? fileName.first(dot) : fileName;
    const QString extension = dot > 0 ? fileName.sliced(dot) : QString();
    for (int n = 2;; ++n) {
        path = folder.filePath(u"%1 (%2)%3"_s.arg(base).arg(n).arg(extension));
        if (!isTaken(path, isReserved))
            return path;
    }
}
