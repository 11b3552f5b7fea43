/*
 * Finds the benchmarks' input files: a path set in the environment wins, otherwise a Python script
 * writes the file into the temporary folder on first use and later runs reuse it.
 */
#include "bench_playlists.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// `path`, written by the generator with these arguments unless it exists already.
QString generated(const QString &path, const QString &generator, QStringList arguments)
{
    if (QFileInfo::exists(path))
        return path;
    const QString script = QStringLiteral(VELMO_BENCH_GENERATOR_DIR) + u'/' + generator;
    // A non-zero result also covers a python3 that cannot be started (-2) or crashes (-1).
    if (QProcess::execute(u"python3"_s, QStringList{script} + arguments) != 0) {
        std::fprintf(stderr, "could not generate %s with %s\n", qPrintable(path), qPrintable(script));
        std::exit(1);
    }
    return path;
}

} // namespace

QString BenchPlaylists::playlistFile(int entries)
{
    if (qEnvironmentVariableIsSet("VELMO_BENCH_M3U"))
        return qEnvironmentVariable("VELMO_BENCH_M3U");
    // The count is part of the name, so sizes do not share a file: 300000 gives
    // velmo-bench-300000.m3u.
    const QString path = QDir::temp().filePath(u"velmo-bench-%1.m3u"_s.arg(entries));
    return generated(path, u"gen_m3u.py"_s, {QString::number(entries), path});
}

QString BenchPlaylists::guideFile()
{
    if (qEnvironmentVariableIsSet("VELMO_BENCH_XMLTV"))
        return qEnvironmentVariable("VELMO_BENCH_XMLTV");
    const QString path = QDir::temp().filePath(u"velmo-bench-guide.xml"_s);
    return generated(path, u"gen_xmltv.py"_s, {path});
}
