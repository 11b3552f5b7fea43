#pragma once

#include <QHash>
#include <QString>

#include <optional>

class QTcpServer;

namespace DemoPortalDetail {

// Which port each listener of the portal takes. A port given is taken as it is (0: any free port,
// for this run only). Without one, a listener takes its port of the last run on the same data
// folder while that is free, else its fallback port, else any free port, and the port it got is
// remembered for the next run: the player saves addresses that hold the port (playlists,
// "Continue Watching" posters), and they must still answer once the portal starts again.
class PortChoice
{
public:
    // The memory is a small JSON object of listener names to ports; a missing or damaged file
    // remembers nothing.
    explicit PortChoice(QString memoryPath);

    // Makes the server listen on 127.0.0.1 for the listener called `name` ("http", "https").
    bool listen(QTcpServer *server, const QString &name, std::optional<quint16> given, quint16 fallback,
                QString *error);
    // Writes the memory, atomically, when a listener got another port than the one remembered.
    bool save(QString *error) const;

private:
    QString _path;
    QHash<QString, quint16> _remembered;
    bool _changed = false;
};

} // namespace DemoPortalDetail
