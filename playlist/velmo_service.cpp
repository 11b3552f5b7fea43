/*
 * Turns an address or a portal code into a loaded playlist. buildPlaylistUrl settles the address,
 * then fetchPlaylist reads a local file or downloads the body; either way M3uParser runs on a
 * worker thread and the coroutine resumes with its result. Failures detected here are thrown as
 * PlaylistError, whose kind tells the stage: argument, network, status, file or format.
 */
#include "velmo_service.h"

#include "local_playlist_address.h"
#include "m3u_parser.h"
#include "playlist_error.h"
#include "text_whitespace.h"
#include "http_client.h"
#include "settings.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The parser reports failure as a result without data. Here that becomes an exception, so callers
// get either a playlist or a throw.
VelmoPlaylist itemsOrThrow(M3uParser::Result result)
{
    if (!result.data)
        throw PlaylistError(PlaylistError::Kind::Format, result.error);
    return VelmoPlaylist(std::move(result.data));
}

// A local playlist is read and parsed off the user-interface thread, from disk every time.
QCoro::Task<VelmoPlaylist> readLocalPlaylist(QString path, QString mediaBaseUrl)
{
    // QtConcurrent keeps the type of an exception across threads only when it is built on
    // QException. The error is therefore caught on the worker, returned as a value and thrown
    // again after the wait.
    struct Outcome
    {
        VelmoPlaylist playlist;
        std::optional<PlaylistError> error;
    };
    auto read = [path, mediaBaseUrl]() -> Outcome {
        try {
            return {VelmoService::loadPlaylistFile(path, mediaBaseUrl), std::nullopt};
        } catch (const PlaylistError &error) {
            return {{}, error};
        }
    };
    QFuture<Outcome> reading = QtConcurrent::run(std::move(read));
    Outcome outcome = co_await reading;
    if (outcome.error)
        throw *outcome.error;
    co_return std::move(outcome.playlist);
}

} // namespace

QString VelmoService::buildPlaylistUrl(const Settings &settings, const QString &input)
{
    const QString trimmed = TextWhitespace::trimmed(input);
    if (trimmed.isEmpty())
        throw PlaylistError(PlaylistError::Kind::Argument, u"Input cannot be empty"_s);
    if (trimmed.startsWith(u"http://"_s) || trimmed.startsWith(u"https://"_s) || LocalPlaylistAddress::isLocal(trimmed))
        return trimmed;
    // Anything else counts as a portal code: abc gives the portal base, a slash and abc.m3u.
    return settings.portalHttpBase + u'/' + trimmed + u".m3u"_s;
}

QCoro::Task<VelmoPlaylist> VelmoService::fetchPlaylist(const HttpClient &http, const Settings &settings, QString input,
                                                       std::shared_ptr<HttpCancelHandle> cancel)
{
    // Temporaries with destructors are kept out of co_await expressions: GCC 12 may destroy such
    // a temporary twice (seen as a use-after-free of a lambda's captured buffer).
    const QString url = buildPlaylistUrl(settings, input);
    // Copied before the first suspension, so settings is not read again once the download has
    // begun.
    const QString mediaBaseUrl = settings.mediaBaseUrl;
    if (LocalPlaylistAddress::isLocal(url))
        co_return co_await readLocalPlaylist(LocalPlaylistAddress::pathOf(url), mediaBaseUrl);
    const HttpResponse response = co_await http.getLarge(url, std::move(cancel));
    if (!response.transportOk())
        throw PlaylistError(PlaylistError::Kind::Network, response.errorString);
    // Other success codes, such as 204 or 206, are errors here too.
    if (response.statusCode != 200)
        throw PlaylistError(PlaylistError::Kind::Status,
                            u"Failed to load playlist (status %1)"_s.arg(response.statusCode));

    // When the response has a buffer, it is parsed in place and moved to the parser as the owner
    // of those bytes, with body giving only the length. Otherwise body itself is handed over. The
    // captures are moved out, so the lambda can run only once.
    auto parse = [body = response.body, buffer = response.bodyBuffer, mediaBaseUrl]() mutable {
        if (char *bytes = buffer.get())
            return M3uParser::parseInPlace(bytes, body.size(), mediaBaseUrl, std::move(buffer));
        return M3uParser::parse(std::move(body), mediaBaseUrl);
    };
    QFuture<M3uParser::Result> parsing = QtConcurrent::run(std::move(parse));
    M3uParser::Result parsed = co_await parsing;
    co_return itemsOrThrow(std::move(parsed));
}

VelmoPlaylist VelmoService::loadPlaylistFile(const QString &path, const QString &mediaBaseUrl)
{
    // Shared because the playlist may outlive this call while its text still lies in the mapping,
    // which ends when the QFile is destroyed.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw PlaylistError(PlaylistError::Kind::File, u"Cannot open %1: %2"_s.arg(path, file->errorString()));
    const qint64 size = file->size();
    // Zero bytes cannot be mapped, so an empty file gives an empty playlist without reaching the
    // parser.
    if (size == 0)
        return {};
    uchar *mapped = file->map(0, size);
    // A file that cannot be mapped is read into memory, and the playlist then no longer depends on
    // the file.
    if (!mapped)
        return parsePlaylist(file->readAll(), mediaBaseUrl);
    // fromRawData copies nothing, so file goes to the parser with the view to keep the mapped
    // bytes alive.
    QByteArray view = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size));
    return itemsOrThrow(M3uParser::parse(std::move(view), mediaBaseUrl, file));
}

VelmoPlaylist VelmoService::parsePlaylist(QByteArray body, const QString &mediaBaseUrl)
{
    return itemsOrThrow(M3uParser::parse(std::move(body), mediaBaseUrl));
}

std::optional<QString> VelmoService::_parseLogo(const QString &line, const QString &mediaBaseUrl)
{
    const QByteArray utf8 = line.toUtf8();
    const auto value = M3uParser::attributeValue(utf8, "tvg-logo=\"");
    // An absent attribute and an empty one both count as no logo.
    if (!value || value->isEmpty())
        return std::nullopt;
    const QString logo = QString::fromUtf8(*value);
    if (logo.startsWith(u"http://"_s) || logo.startsWith(u"https://"_s))
        return logo;
    return mediaBaseUrl + logo;
}
