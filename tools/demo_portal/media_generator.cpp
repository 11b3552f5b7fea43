/*
 * Fills the media folder by running ffmpeg once per film, episode and logo and once for all live
 * segments. generate() empties the folder, writes the subtitle file, then makes each kind of media
 * in turn; small helpers build the argument lists and runFfmpeg() runs them one at a time,
 * blocking. The steps share _ffmpeg and the folders made by generate(), so they work only when
 * called from there. The first failure stops the run with its reason in *error, and the stamp that
 * isComplete() reads is written only after the last step.
 */
#include "media_generator.h"

#include "demo_catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

// Changing what is generated? Bump the version so that existing media folders are remade.
constexpr QByteArrayView stampContent = "velmo demo media 3\n";
// The limit for one ffmpeg run, two minutes, not for the whole of generate().
constexpr int ffmpegTimeoutMs = 120'000;
const QString workDirName = u".work"_s;

QString stampPath(const QString &mediaDir)
{
    return QDir(mediaDir).filePath(u".complete"_s);
}

// Each call adds one input, and ffmpeg numbers inputs from 0 in the order they are given; the -map
// values in twoLanguageTracks() rely on that.
QStringList lavfi(const QString &source)
{
    return {u"-f"_s, u"lavfi"_s, u"-i"_s, source};
}

QStringList tone(int frequency, int seconds)
{
    return lavfi(u"sine=frequency=%1:sample_rate=48000:duration=%2"_s.arg(frequency).arg(seconds));
}

// H.264 with a key frame exactly every 2 s, so that HLS segments cut at 2.000 s.
QStringList videoEncoding()
{
    // At the sources' 25 frames a second, 2 s are 50 frames: -g and -keyint_min pin the distance
    // to that, and -sc_threshold 0 stops a scene change from adding a key frame in between.
    return {u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-g"_s, u"50"_s,
            u"-keyint_min"_s, u"50"_s, u"-sc_threshold"_s, u"0"_s, u"-force_key_frames"_s,
            u"expr:gte(t,n_forced*2)"_s};
}

QStringList audioEncoding()
{
    return {u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"96k"_s, u"-ac"_s, u"2"_s};
}

// Video, two tones as audio tracks (eng, deu) and the subtitle file, in that order.
QStringList twoLanguageTracks(const QString &subtitleCodec)
{
    // The caller must give its inputs in this order: 0 the picture, 1 and 2 the tones, 3 the
    // subtitle file.
    QStringList arguments = {u"-map"_s, u"0:v"_s, u"-map"_s, u"1:a"_s, u"-map"_s, u"2:a"_s, u"-map"_s, u"3:s"_s};
    arguments += videoEncoding() + audioEncoding();
    arguments += {u"-c:s"_s, subtitleCodec, u"-metadata:s:a:0"_s, u"language=eng"_s, u"-metadata:s:a:1"_s,
                  u"language=deu"_s, u"-metadata:s:s:0"_s, u"language=eng"_s};
    return arguments;
}

// Track titles for twoLanguageTracks(). Only Matroska keeps them: ffmpeg's mp4 muxer drops
// stream titles, so an mp4 shows its tracks by language alone.
QStringList trackTitles()
{
    return {u"-metadata:s:a:0"_s, u"title=English"_s, u"-metadata:s:a:1"_s, u"title=Deutsch"_s,
            u"-metadata:s:s:0"_s, u"title=English subtitles"_s};
}

} // namespace

MediaGenerator::MediaGenerator(QString mediaDir)
    : _mediaDir(std::move(mediaDir))
{
}

bool MediaGenerator::isComplete() const
{
    // A missing stamp and one with other content, such as an earlier version number, both count as
    // incomplete.
    QFile stamp(stampPath(_mediaDir));
    return stamp.open(QIODevice::ReadOnly) && stamp.readAll() == stampContent;
}

QString MediaGenerator::pathOf(const QString &mediaPath) const
{
    return QDir(_mediaDir).filePath(mediaPath);
}

bool MediaGenerator::generate(QString *error)
{
    // Looked up before the folder is emptied, so a machine without ffmpeg keeps the media it has.
    _ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    if (_ffmpeg.isEmpty()) {
        *error = u"ffmpeg is not installed (Debian package ffmpeg)"_s;
        return false;
    }
    QDir dir(_mediaDir);
    if (dir.exists() && !dir.removeRecursively()) {
        *error = u"cannot empty the media folder %1"_s.arg(_mediaDir);
        return false;
    }
    // ffmpeg does not create folders for its output. mkpath() makes missing parents too, so the
    // first entry also brings back the media folder itself.
    for (const QString &sub : {workDirName, u"live"_s, u"movies"_s, u"series/demo-show"_s, u"logos"_s}) {
        if (!QDir().mkpath(pathOf(sub))) {
            *error = u"cannot create the folder %1"_s.arg(pathOf(sub));
            return false;
        }
    }

    // The subtitles come first because makeFilms() reads them as an input; the chain skips the
    // remaining steps after a failure, which keeps the first error text.
    if (!writeSubtitles(error) || !makeLiveSegments(error) || !makeFilms(error) || !makeEpisodes(error)
        || !makeLogos(error))
        return false;
    QDir(pathOf(workDirName)).removeRecursively();

    // QSaveFile writes to a temporary file and renames it in commit(), so the stamp is there whole
    // or not at all.
    QSaveFile stamp(stampPath(_mediaDir));
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(stampContent.data(), stampContent.size()) < 0
        || !stamp.commit()) {
        *error = u"cannot write %1"_s.arg(stampPath(_mediaDir));
        return false;
    }
    return true;
}

bool MediaGenerator::writeSubtitles(QString *error)
{
    QFile file(pathOf(workDirName + u"/subtitles.srt"_s));
    const QByteArray cues = "1\n00:00:01,000 --> 00:00:05,000\nWelcome to the demo film.\n\n"
                            "2\n00:00:06,000 --> 00:00:10,000\nThese subtitles are in English.\n\n"
                            "3\n00:00:11,000 --> 00:00:15,000\nThe end is near.\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(cues) != cues.size()) {
        *error = u"cannot write %1"_s.arg(file.fileName());
        return false;
    }
    return true;
}

bool MediaGenerator::makeLiveSegments(QString *error)
{
    const int seconds = DemoCatalog::liveSegmentCount * DemoCatalog::liveSegmentSeconds;
    QStringList arguments = lavfi(u"testsrc2=size=320x180:rate=25:duration=%1"_s.arg(seconds)) + tone(440, seconds);
    arguments += videoEncoding() + audioEncoding();
    // ffmpeg replaces %d with 0, 1, 2 and so on, so the first file is live/seg0.ts. The playlist
    // it writes as well goes to the work folder and is removed with it.
    arguments += {u"-f"_s,
                  u"hls"_s,
                  u"-hls_time"_s,
                  QString::number(DemoCatalog::liveSegmentSeconds),
                  u"-hls_list_size"_s,
                  u"0"_s,
                  u"-hls_segment_type"_s,
                  u"mpegts"_s,
                  u"-hls_segment_filename"_s,
                  pathOf(u"live/seg%d.ts"_s),
                  pathOf(workDirName + u"/live-source.m3u8"_s)};
    if (!runFfmpeg(arguments, error))
        return false;
    // ffmpeg can succeed and still cut fewer pieces, so each path the catalogue names is checked.
    for (int i = 0; i < DemoCatalog::liveSegmentCount; ++i) {
        if (!QFileInfo::exists(pathOf(DemoCatalog::liveSegmentMediaPath(i)))) {
            *error = u"ffmpeg did not cut the live loop into %1 segments"_s.arg(DemoCatalog::liveSegmentCount);
            return false;
        }
    }
    return true;
}

bool MediaGenerator::makeFilms(QString *error)
{
    const QString subtitles = pathOf(workDirName + u"/subtitles.srt"_s);
    const int seconds = 16;

    QStringList mp4 = lavfi(u"smptebars=size=320x180:rate=25:duration=%1"_s.arg(seconds)) + tone(330, seconds)
        + tone(550, seconds) + QStringList{u"-i"_s, subtitles};
    mp4 += twoLanguageTracks(u"mov_text"_s);
    mp4 += {u"-metadata"_s, u"title=Demo Film One"_s, u"-movflags"_s, u"+faststart"_s,
            pathOf(DemoCatalog::filmWithTracksMp4())};

    // The mandelbrot source never ends by itself: the output is cut with -t.
    QStringList mkv = lavfi(u"mandelbrot=size=320x180:rate=25:maxiter=256"_s) + tone(262, seconds) + tone(392, seconds)
        + QStringList{u"-i"_s, subtitles};
    mkv += twoLanguageTracks(u"subrip"_s) + trackTitles();
    mkv += {u"-t"_s, QString::number(seconds), u"-metadata"_s, u"title=Demo Film Two"_s,
            pathOf(DemoCatalog::filmWithTracksMkv())};

    QStringList plain = lavfi(u"testsrc=size=320x180:rate=25:duration=%1"_s.arg(seconds)) + tone(660, seconds);
    plain += videoEncoding() + audioEncoding();
    plain += {u"-metadata"_s, u"title=Demo Film Three"_s, u"-movflags"_s, u"+faststart"_s,
              pathOf(DemoCatalog::filmPlainMp4())};

    // Old-style avi: MPEG-4 part 2 video and MP3 audio, no subtitles.
    QStringList avi = lavfi(u"testsrc=size=320x180:rate=25:duration=%1,hue=h=200"_s.arg(seconds)) + tone(220, seconds);
    avi += {u"-c:v"_s, u"mpeg4"_s, u"-q:v"_s, u"5"_s, u"-c:a"_s, u"libmp3lame"_s, u"-b:a"_s, u"96k"_s,
            u"-metadata"_s, u"title=Demo Classic"_s, pathOf(DemoCatalog::filmAvi())};

    return runFfmpeg(mp4, error) && runFfmpeg(mkv, error) && runFfmpeg(plain, error) && runFfmpeg(avi, error);
}

bool MediaGenerator::makeEpisodes(QString *error)
{
    const int seconds = 10;
    const QStringList episodes = DemoCatalog::episodes();
    // With i = 1 the hue is turned by 120 degrees and the tone is 400 Hz; the title pads i + 1 to
    // two digits, E02.
    for (int i = 0; i < episodes.size(); ++i) {
        // Each episode its own hue and pitch, so that they are told apart at a glance.
        QStringList arguments =
            lavfi(u"testsrc2=size=320x180:rate=25:duration=%1,hue=h=%2"_s.arg(seconds).arg(i * 120))
            + tone(300 + 100 * i, seconds);
        arguments += videoEncoding() + audioEncoding();
        arguments += {u"-metadata"_s, u"title=Demo Show S01 E%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')),
                      u"-movflags"_s, u"+faststart"_s, pathOf(episodes[i])};
        if (!runFfmpeg(arguments, error))
            return false;
    }
    return true;
}

bool MediaGenerator::makeLogos(QString *error)
{
    for (const DemoCatalog::Logo &logo : DemoCatalog::logos()) {
        // A coloured square with a lighter block in the middle.
        const QString source = u"color=c=%1:size=128x128,drawbox=x=32:y=32:w=64:h=64:color=white@0.5:t=fill"_s.arg(
            logo.colour);
        // The block starts at 32 and is 64 wide, which leaves 32 of 128 on each side. The colour
        // source never ends by itself, so -frames:v 1 stops after one picture.
        if (!runFfmpeg(lavfi(source) + QStringList{u"-frames:v"_s, u"1"_s, pathOf(logo.mediaPath)}, error))
            return false;
    }
    return true;
}

// The last argument must be the output file: the error message names it with constLast(), which
// needs a list that is not empty.
bool MediaGenerator::runFfmpeg(const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // ffmpeg reads key commands from its standard input, so it gets an empty one; -y below keeps
    // it from asking before it overwrites.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(_ffmpeg, QStringList{u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s} + arguments);
    // False on a timeout and also when the program could not be started; in the second case there
    // is no output and errorString() gives the reason.
    const bool finished = process.waitForFinished(ffmpegTimeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (!finished)
        process.kill();
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    *error = u"ffmpeg failed on %1: %2"_s.arg(arguments.constLast(),
                                              output.isEmpty() ? process.errorString() : output);
    return false;
}

} // namespace DemoPortalDetail
