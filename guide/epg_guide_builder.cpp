#include "epg_guide_builder.h"

#include "xmltv_time.h"

namespace {

constexpr qint64 keptBefore = 6 * 3600;
constexpr qint64 keptAfter = 48 * 3600;
constexpr qsizetype maxSharedTitles = 50'000;

} // namespace

EpgGuideBuilder::EpgGuideBuilder(XmlEncoding encoding, const QDateTime &now)
    : _encoding(encoding)
    , _windowStart(now.toSecsSinceEpoch() - keptBefore)
    , _windowEnd(now.toSecsSinceEpoch() + keptAfter)
{
}

void EpgGuideBuilder::add(const XmltvScanner::Match &match)
{
    const std::optional<qint64> start = xmltvInstant(match.start, match.startOffset);
    if (!start || *start < _windowStart || *start > _windowEnd)
        return;
    const std::optional<qint64> stop = xmltvInstant(match.stop, match.stopOffset);
    if (!stop)
        return;
    EpgProgram program;
    program.title = title(match.title);
    program.start = QDateTime::fromSecsSinceEpoch(*start, Qt::UTC);
    program.stop = QDateTime::fromSecsSinceEpoch(*stop, Qt::UTC);
    // Looked up by the bytes in place; the id is copied only for a channel's first programme.
    const QByteArray id = QByteArray::fromRawData(match.channel.data(), match.channel.size());
    auto found = _byChannel.find(id);
    if (found == _byChannel.end())
        found = _byChannel.insert(match.channel.toByteArray(), {});
    found->append(std::move(program));
    ++_kept;
}

QString EpgGuideBuilder::title(QByteArrayView bytes)
{
    // Guides repeat their titles ("News", "Weather") thousands of times: one text serves them all.
    const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
    if (const auto found = _titles.constFind(key); found != _titles.cend())
        return *found;
    if (_titles.size() >= maxSharedTitles)
        _titles.clear();
    const QString text = XmlText::decodeEntities(XmlText::decode(bytes, _encoding));
    _titles.insert(bytes.toByteArray(), text);
    return text;
}

EpgGuide EpgGuideBuilder::take()
{
    QHash<QString, QList<EpgProgram>> byChannel;
    byChannel.reserve(_byChannel.size());
    for (auto it = _byChannel.begin(); it != _byChannel.end(); ++it) {
        // Ids are taken as they stand (no entity decoded), as the playlists that name them do.
        QList<EpgProgram> &programs = byChannel[XmlText::decode(it.key(), _encoding)];
        programs.append(std::move(it.value()));
    }
    _byChannel.clear();
    _titles.clear();
    _kept = 0;
    return EpgGuide(std::move(byChannel));
}
