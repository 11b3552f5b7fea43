#include "bench_playlists.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

QString BenchPlaylists::playlistFile(int entries)
{
    if (qEnvironmentVariableIsSet("VELMO_BENCH_M3U"))
        return qEnvironmentVariable("VELMO_BENCH_M3U");
    const QString path = QDir::temp().filePath(u"velmo-bench-%1.m3u"_s.arg(entries));
    if (QFileInfo::exists(path))
        return path;
    const QString generator = QStringLiteral(VELMO_BENCH_GENERATOR_DIR) + u"/gen_m3u.py"_s;
    if (QProcess::execute(u"python3"_s, {generator, QString::number(entries), path}) != 0) {
        std::fprintf(stderr, "could not generate %s with %s\n", qPrintable(path), qPrintable(generator));
        std::exit(1);
    }
    return path;
}
