// velmo-demo-portal: runs the demo portal until SIGTERM or SIGINT. Prints its addresses and the
// environment the player needs, its secrets left out; with --env-file also writes that whole
// environment to a file (readable by the user alone) once it is listening, for scripts to wait on.

#include "demo_portal.h"
#include "unix_signal_watcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Created on first use and buffered: text ended with a plain '\n' stays in the buffer until a
// flush. The messages on err() end in Qt::endl, which flushes.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Returns the exit status, so that main() can report and leave in one statement.
int fail(const QString &message)
{
    err() << "velmo-demo-portal: " << message << Qt::endl;
    return 1;
}

// The port an option gives, nothing when it is not given. When it gives no port number, *valid
// turns false.
std::optional<quint16> givenPort(const QCommandLineParser &parser, const QCommandLineOption &option, bool *valid)
{
    if (!parser.isSet(option))
        return std::nullopt;
    bool ok = false;
    const uint port = parser.value(option).toUInt(&ok);
    // 65536 fits a uint but would wrap to 0 in a quint16, and 0 asks for any free port, so the
    // range is checked before the cast. Text such as "-1" or "abc" already fails in toUInt().
    if (!ok || port > 65535) {
        *valid = false;
        return std::nullopt;
    }
    return static_cast<quint16>(port);
}

bool writeEnvironmentFile(const QString &path, const QList<QPair<QString, QString>> &environment, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a script waiting
    // for the path does not find a half-written one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    // It holds the run's secrets: for the user alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const auto &[name, value] : environment)
        file.write((name + u'=' + value + u'\n').toUtf8());
    // The results of the writes are not checked one by one: QSaveFile remembers a failed write and
    // makes commit() fail.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Reads the options, starts the portal, prints its addresses, writes the environment file if asked
// to, and then stays in the event loop until a signal quits it. A failure before the loop ends the
// program with status 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"velmo-demo-portal"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Local demo portal for Velmo Player: playlists, live HLS channels and "
                                     u"generated media over HTTP and HTTPS on 127.0.0.1."_s);
    parser.addHelpOption();
    // The generic cache location does not include the application's name, so a folder for it is
    // appended.
    const QString defaultDataDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/velmo-demo-portal"_s;
    const QCommandLineOption dataDirOption(u"data-dir"_s, u"Folder for the generated media and TLS files."_s,
                                           u"dir"_s, defaultDataDir);
    const QCommandLineOption userOption(u"user"_s, u"User name the portal accepts."_s, u"user"_s, u"demo"_s);
    const QCommandLineOption passwordOption(u"password"_s, u"Password the portal accepts."_s, u"password"_s,
                                            u"demo-password"_s);
    const QCommandLineOption codeOption(u"code"_s, u"Playlist code served as /CODE.m3u and /u/CODE."_s, u"code"_s,
                                        u"demo"_s);
    // The two arg() calls below fill the markers in order: the first replaces %1 with the
    // protocol, the second %2 with the default port.
    const QString portHelp = u"%1 port; 0: any free port, for this run only. Without it: the port of the last run on "
                             u"the data folder while it is free, else %2, else any free port."_s;
    // The port options have no default value, so that leaving one out stays distinct from giving
    // 0.
    const QCommandLineOption httpPortOption(u"http-port"_s, portHelp.arg(u"HTTP"_s).arg(DemoPortal::defaultHttpPort),
                                            u"port"_s);
    const QCommandLineOption httpsPortOption(
        u"https-port"_s, portHelp.arg(u"HTTPS"_s).arg(DemoPortal::defaultHttpsPort), u"port"_s);
    const QCommandLineOption envFileOption(
        u"env-file"_s, u"Write the player environment (NAME=value lines) to this file once listening."_s, u"file"_s);
    const QCommandLineOption noMediaOption(u"no-media"_s, u"Do not generate media (playlists and test routes only)."_s);
    parser.addOptions({dataDirOption, userOption, passwordOption, codeOption, httpPortOption, httpsPortOption,
                       envFileOption, noMediaOption});
    // Handles --help and unknown options by itself and exits the process; nothing below runs in
    // those cases.
    parser.process(app);

    DemoPortal::Options options;
    // One flag serves both calls, because givenPort() only ever turns it false; a valid second
    // port cannot hide a bad first one.
    bool portsValid = true;
    options.httpPort = givenPort(parser, httpPortOption, &portsValid);
    options.httpsPort = givenPort(parser, httpsPortOption, &portsValid);
    if (!portsValid)
        return fail(u"ports are numbers from 0 to 65535"_s);
    // A relative folder is resolved against the current directory: "data" given in /tmp becomes
    // /tmp/data.
    options.dataDir = QDir(parser.value(dataDirOption)).absolutePath();
    options.user = parser.value(userOption);
    options.password = parser.value(passwordOption);
    options.playlistCode = parser.value(codeOption);
    options.generateMedia = !parser.isSet(noMediaOption);

    // Installed before the (possibly long) start, so that an early Ctrl+C is not lost.
    UnixSignalWatcher signalWatcher({SIGTERM, SIGINT});
    QObject::connect(&signalWatcher, &UnixSignalWatcher::received, &app, [] { QCoreApplication::quit(); });

    // Declared after app, so that it is destroyed first on each return path, while the application
    // object still exists.
    DemoPortal portal(options);
    QElapsedTimer generation;
    // Connected before start(), since a signal emitted during that call would otherwise be missed.
    QObject::connect(&portal, &DemoPortal::mediaGenerationStarted, &portal, [&] {
        err() << u"Generating demo media (first start only)…"_s << Qt::endl;
        generation.start();
    });
    QString error;
    if (!portal.start(&error))
        return fail(error);
    // The timer is valid only if the handler above started it, so a start that generated nothing
    // prints no line here. 12345 ms is shown as 12.3 s.
    if (generation.isValid())
        err() << u"Demo media ready in %1 s"_s.arg(generation.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;

    // Asked for after start(), because a port that was left open or was already taken is settled
    // only when the portal listens.
    const QString http = portal.httpBaseUrl().toString();
    out() << "HTTP  " << http << '\n';
    out() << "HTTPS " << portal.httpsBaseUrl().toString() << '\n';
    out() << "Playlist by code: " << options.playlistCode << "  (" << portal.httpsBaseUrl().toString() << "/u/"
          << options.playlistCode << " or " << http << '/' << options.playlistCode << ".m3u)\n";
    out() << "Playlist by user: " << options.user << " / " << options.password << "  (" << http << "/u/"
          << options.user << '/' << options.password << ")\n";
    for (const auto &[name, value] : portal.playerEnvironment()) {
        // The name alone decides. The variable is still listed, so that the reader knows it exists
        // and where to find its value.
        if (DemoPortal::holdsSecret(name))
            out() << name << "=(made for this run; only in the --env-file)\n";
        else
            out() << name << '=' << value << '\n';
    }
    // The event loop may run for a long time; without the flush, a reader on a pipe could see none
    // of this until the program ends.
    out().flush();

    const QString envFile = parser.value(envFileOption);
    // Written only after a successful start, since the file's appearance tells scripts that the
    // portal is listening. If it cannot be written the run ends, as a script would wait for it in
    // vain.
    if (!envFile.isEmpty() && !writeEnvironmentFile(envFile, portal.playerEnvironment(), &error))
        return fail(u"cannot write %1: %2"_s.arg(envFile, error));

    // Blocks until the signal handler calls quit(). The failure returns above do not get this far,
    // so the removal below concerns only a file this run has written.
    const int status = app.exec();
    // The addresses in it are gone with this process; a stale file would mislead the next script.
    if (!envFile.isEmpty())
        QFile::remove(envFile);
    return status;
}
