/*
 * Picks a port for each named listener and keeps the choice in a JSON file. The constructor reads
 * the file, listen() tries ports in order and notes a new choice in memory, and save() writes the
 * file, so it has to be called after the listeners are up.
 */
#include "port_choice.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>
#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

PortChoice::PortChoice(QString memoryPath)
    : _path(std::move(memoryPath))
{
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject memory = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = memory.begin(); it != memory.end(); ++it) {
        const qint64 port = it.value().toInteger(); // 0 for anything but a whole number
        if (port > 0 && port <= 65535)
            _remembered.insert(it.key(), static_cast<quint16>(port));
    }
}

bool PortChoice::listen(QTcpServer *server, const QString &name, std::optional<quint16> given, quint16 fallback,
                        QString *error)
{
    // With 8081 remembered and 8080 as the fallback the order is 8081, 8080, 0; a remembered port
    // equal to the fallback is left out, as it would be tried twice.
    QList<quint16> candidates;
    if (given)
        candidates = {*given};
    else if (const quint16 remembered = _remembered.value(name); remembered != 0 && remembered != fallback)
        candidates = {remembered, fallback, 0};
    else
        candidates = {fallback, 0};

    for (const quint16 port : candidates) {
        if (!server->listen(QHostAddress::LocalHost, port))
            continue;
        // serverPort() is the real port even when 0 was asked for. A port given by the caller is
        // not remembered.
        if (!given && _remembered.value(name) != server->serverPort()) {
            _remembered.insert(name, server->serverPort());
            _changed = true;
        }
        return true;
    }
    *error = u"cannot listen for %1 on 127.0.0.1:%2: %3"_s.arg(name.toUpper(), QString::number(candidates.constLast()),
                                                               server->errorString());
    return false;
}

bool PortChoice::save(QString *error) const
{
    // No listener changed its remembered port, so the file stays untouched.
    if (!_changed)
        return true;
    QJsonObject memory;
    for (auto it = _remembered.begin(); it != _remembered.end(); ++it)
        memory.insert(it.key(), it.value());
    QSaveFile file(_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(memory).toJson()) < 0 || !file.commit()) {
        *error = u"cannot write %1: %2"_s.arg(_path, file.errorString());
        return false;
    }
    return true;
}

} // namespace DemoPortalDetail
