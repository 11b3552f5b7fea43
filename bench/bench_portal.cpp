/*
 * Runs the demo portal as a child process and puts playlists into its media folder. The first
 * request starts it, waits for its environment file and copies the variables into this process, so
 * settings must be read from the environment only after that. Later requests reuse the running
 * portal.
 */
#include "bench_portal.h"

#include "bench_playlists.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Portal
{
    QTemporaryDir dir;
    QProcess process;

    ~Portal()
    {
        // The process has to be gone before the members are destroyed, since dir then removes the
        // folder it works in.
        process.kill();
        process.waitForFinished();
    }

    void start()
    {
        QDir().mkpath(dir.filePath(u"media"_s));
        const QString envFile = dir.filePath(u"portal.env"_s);
        process.start(QStringLiteral(VELMO_DEMO_PORTAL), {u"--data-dir"_s, dir.path(), u"--no-media"_s,
                                                          u"--env-file"_s, envFile, u"--http-port"_s, u"0"_s,
                                                          u"--https-port"_s, u"0"_s});
        // The file's appearance is the sign that the portal is up.
        if (!QTest::qWaitFor([&] { return QFile::exists(envFile); }, 30000))
            qFatal("The demo portal did not start");
        QFile env(envFile);
        if (!env.open(QIODevice::ReadOnly))
            qFatal("The demo portal's environment cannot be read");
        for (const QByteArray &line : env.readAll().split('\n')) {
            // Splits at the first '=', so A=b=c sets A to "b=c"; empty lines and lines without a
            // name are passed over.
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }
};

} // namespace

QString BenchPortal::servePlaylist(int entries)
{
    static Portal portal;
    if (portal.process.state() == QProcess::NotRunning)
        portal.start();
    const QString name = u"bench-%1.m3u"_s.arg(entries);
    const QString served = portal.dir.filePath(u"media/"_s + name);
    // A copy: the portal serves nothing from outside its media folder, links included.
    if (!QFile::exists(served) && !QFile::copy(BenchPlaylists::playlistFile(entries), served))
        qFatal("The playlist cannot be put in the portal's media folder");
    return u"/media/"_s + name;
}
