#pragma once

#include <QString>
#include <QStringList>

namespace DemoPortalDetail {

// Makes the demo media with ffmpeg: the looped live HLS segments, the films, the episodes and
// the logos listed in DemoCatalog, small (320x180) so that it takes a few seconds. A stamp file
// written last marks a finished run; without it (first start, or an interrupted run) the folder
// is emptied and everything is made again.
class MediaGenerator
{
public:
    explicit MediaGenerator(QString mediaDir);

    [[nodiscard]] bool isComplete() const;
    bool generate(QString *error);

private:
    bool makeLiveSegments(QString *error);
    bool makeFilms(QString *error);
    bool makeEpisodes(QString *error);
    bool makeLogos(QString *error);
    bool writeSubtitles(QString *error);
    bool runFfmpeg(const QStringList &arguments, QString *error);
    [[nodiscard]] QString pathOf(const QString &mediaPath) const;

    QString _mediaDir;
    QString _ffmpeg;
};

} // namespace DemoPortalDetail
