#pragma once

// Runs the demo portal as a child process for a test, as a real portal would run: destroying a
// player blocks the test's thread until libmpv has closed its streams, which a portal inside the
// test process could not serve meanwhile.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class DemoPortalProcess
{
public:
    DemoPortalProcess() = default;
    DemoPortalProcess(const DemoPortalProcess &) = delete;
    DemoPortalProcess &operator=(const DemoPortalProcess &) = delete;
    ~DemoPortalProcess() { stop(); }

    // Starts the portal with a stable data folder under the temporary folder (media are generated
    // on the first run only, a few seconds) and waits until it listens, on ports of its own for
    // this run (test programs run side by side). False with `error` set when it does not come up.
    bool start(const QString &dataDirName, QString *error) { return start(dataDirName, 0, 0, error); }

    // Stops the portal and starts it again on the same ports, as a server that went away and came
    // back.
    bool restart(QString *error)
    {
        const quint16 httpPort = QUrl(httpBase()).port();
        const quint16 httpsPort = QUrl(_environment.value(QStringLiteral("VELMO_PORTAL_HTTPS_BASE"))).port();
        stop();
        _environment.clear();
        return start(_dataDirName, httpPort, httpsPort, error);
    }

    void stop()
    {
        if (_process.state() == QProcess::NotRunning)
            return;
        _process.terminate();
        if (!_process.waitForFinished(10000))
            _process.kill();
        _process.waitForFinished();
    }

    // "http://127.0.0.1:PORT"
    [[nodiscard]] QString httpBase() const { return _environment.value(QStringLiteral("VELMO_PORTAL_HTTP_BASE")); }
    // The settings the portal wrote for the player (VELMO_... names).
    [[nodiscard]] const QHash<QString, QString> &environment() const { return _environment; }

private:
    bool start(const QString &dataDirName, quint16 httpPort, quint16 httpsPort, QString *error)
    {
        _dataDirName = dataDirName;
        const QString dataDir = QDir::temp().filePath(dataDirName);
        const QString envFile = _runDir.filePath(QStringLiteral("portal.env"));
        QFile::remove(envFile);
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.setStandardOutputFile(QProcess::nullDevice()); // its banner; never read, never a full pipe
        _process.start(QStringLiteral(VELMO_DEMO_PORTAL),
                       {QStringLiteral("--data-dir"), dataDir, QStringLiteral("--env-file"), envFile,
                        QStringLiteral("--http-port"), QString::number(httpPort), QStringLiteral("--https-port"),
                        QString::number(httpsPort)});
        if (!_process.waitForStarted()) {
            *error = _process.errorString();
            return false;
        }
        (void)QTest::qWaitFor([&] { return QFile::exists(envFile) || _process.state() != QProcess::Running; }, 180000);
        QFile env(envFile);
        if (!env.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("the demo portal did not start listening");
            return false;
        }
        for (const QByteArray &line : env.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                _environment.insert(QString::fromUtf8(line.first(equals)), QString::fromUtf8(line.mid(equals + 1)).trimmed());
        }
        if (!httpBase().startsWith(QStringLiteral("http://127.0.0.1:"))) {
            *error = QStringLiteral("the demo portal wrote no HTTP address");
            return false;
        }
        return true;
    }

    QString _dataDirName;
    QProcess _process;
    QTemporaryDir _runDir;
    QHash<QString, QString> _environment;
};
