#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

// Runs a writer that writes a store in a loop and prints one line after each completed write, and
// kills it with SIGKILL at a random moment: after one to four completed writes and a random part
// of a millisecond or three, so the kill falls anywhere in a write (opening the temporary file,
// writing, syncing, renaming). Returns the last complete line the writer printed before it died,
// or nothing when the writer did not start or ended by itself.
inline std::optional<QByteArray> runAndKill(const QString &program, const QStringList &arguments,
                                           QRandomGenerator &random)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(program, arguments);
    if (!writer.waitForStarted())
        return std::nullopt;
    const int writes = random.bounded(1, 5);
    QByteArray output;
    while (output.count('\n') < writes) {
        if (!writer.waitForReadyRead(30000))
            return std::nullopt;
        output += writer.readAllStandardOutput();
    }
    QThread::usleep(random.bounded(3000));
    writer.kill();
    writer.waitForFinished();
    if (writer.exitStatus() != QProcess::CrashExit)
        return std::nullopt;
    output += writer.readAllStandardOutput();
    output.truncate(output.lastIndexOf('\n'));
    return output.mid(output.lastIndexOf('\n') + 1);
}
