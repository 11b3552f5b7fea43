/*
 * Loads a playlist, applies an optional group and search to it and prints the resulting view as
 * JSON. Arguments are parsed completely before any file is read; then come the guide map, the
 * playlist, the group and the search, in that order. Status 2 means wrong usage, 1 an input that
 * could not be loaded, and 0 success.
 */
#include "categorize_command.h"

#include "display_list_json.h"
#include "playlist_input.h"
#include "redacted_url.h"
#include "playlist_categorization.h"
#include "playlist_error.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int usage()
{
    std::fputs("usage: velmo-tool categorize INPUT [--group G | --no-group] [--search S] [--guide-map FILE]\n", stderr);
    return 2;
}

// A JSON object of lower-cased channel name -> guide id; nothing (and a message) when unreadable.
std::optional<QHash<QString, QString>> readGuideMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Catches both text that does not parse, which yields a null document, and valid JSON of
    // another kind such as an array.
    if (!document.isObject()) {
        std::fprintf(stderr, "%s is not a JSON object: %s\n", qPrintable(path), qPrintable(error.errorString()));
        return std::nullopt;
    }
    QHash<QString, QString> map;
    const QJsonObject object = document.object();
    // Entries whose value is not a string are skipped without a message. Keys are taken as they
    // stand, so the file itself must hold them in lower case.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace

int CategorizeCommand::run(const QStringList &arguments)
{
    QString input;
    std::optional<std::optional<QString>> group; // outer: given at all; inner: null for --no-group
    std::optional<QString> search;
    std::optional<QString> guideMapPath;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // The value is consumed whatever it looks like, even if it begins with "--". An option
        // that lacks its value matches no branch and ends in the usage message, as does a second
        // input. When an option is repeated, the last one wins, also between --group and
        // --no-group.
        if (argument == u"--group"_s && hasValue)
            group = std::optional<QString>(arguments[++i]);
        else if (argument == u"--no-group"_s)
            group = std::optional<QString>();
        else if (argument == u"--search"_s && hasValue)
            search = arguments[++i];
        else if (argument == u"--guide-map"_s && hasValue)
            guideMapPath = arguments[++i];
        else if (input.isNull() && !argument.startsWith(u"--"_s))
            input = argument;
        else
            return usage();
    }
    if (input.isNull())
        return usage();

    PlaylistCategorization categorization;
    // Read before the playlist, so a bad map file ends the run without loading the input.
    if (guideMapPath) {
        auto map = readGuideMap(*guideMapPath);
        if (!map)
            return 1;
        categorization.setGuideChannelMap(std::move(*map));
    }
    try {
        categorization.setPlaylist(std::make_shared<PlaylistIndex>(PlaylistInput::load(input)));
    } catch (const PlaylistError &error) {
        // The message may quote the playlist's address, so it goes through the redaction before it
        // is printed.
        std::fprintf(stderr, "%s\n", qUtf8Printable(RedactedUrl::inText(error.message())));
        return 1;
    }
    // Passes the inner optional: a name for --group, null for --no-group. With neither option the
    // call is skipped and the categorization keeps its own selection.
    if (group)
        categorization._onGroupSelected(*group);
    if (search)
        categorization._onSearchChanged(*search);

    const QByteArray out = DisplayListJson::categorization(categorization, guideMapPath.has_value()).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
