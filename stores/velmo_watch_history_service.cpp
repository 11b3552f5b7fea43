/*
 * Holds the played items in memory and mirrors them to the preference store. A change edits
 * _items, then _save writes the whole array as text, then _notifyListeners runs the callbacks and
 * emits changed(). Since each save replaces the stored array, load() has to come before the first
 * change, or that change would overwrite entries not yet read. The read methods work on _items
 * alone and never touch the store.
 */
#include "velmo_watch_history_service.h"

#include "preference_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>

Q_LOGGING_CATEGORY(lcHistory, "velmo.history")

using namespace Qt::StringLiterals;

namespace {

const QString historyKey = u"velmo_watch_history"_s;

QDateTime systemLocalTime()
{
    return QDateTime::currentDateTime();
}

// The stored array decoded, or nothing with the reason when it is not a JSON array.
std::optional<QJsonArray> storedArray(const QString &text, QString &error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        error = u"not a JSON array"_s;
        return std::nullopt;
    }
    return document.array();
}

} // namespace

WatchHistoryService::WatchHistoryService(PreferenceStore &store, Clock clock, QObject *parent)
    : QObject(parent)
    , _store(store)
{
    setClock(std::move(clock));
}

void WatchHistoryService::setClock(Clock clock)
{
    // An empty std::function throws when called, so it is replaced here by the system clock and
    // _now can call _clock unchecked.
    _clock = clock ? std::move(clock) : Clock(systemLocalTime);
}

QDateTime WatchHistoryService::_now() const
{
    return _clock();
}

void WatchHistoryService::load()
{
    const std::optional<QString> text = _store.getString(historyKey);
    if (!text)
        return;
    QString error;
    const std::optional<QJsonArray> array = storedArray(*text, error);
    if (!array) {
        qCWarning(lcHistory).noquote() << u"Error loading watch history: "_s + error;
        return;
    }
    // Taken once, so that all items without a usable time get the same one and continueWatching
    // keeps them in list order.
    const QDateTime loadingTime = _now();
    // Cleared only after the text has decoded as an array; the early returns above leave the list
    // untouched.
    _items.clear();
    for (qsizetype i = 0; i < array->size(); ++i) {
        const QJsonValue element = array->at(i);
        std::optional<WatchHistoryItem> item;
        if (element.isObject())
            item = WatchHistoryItem::fromJson(element.toObject(), loadingTime, &error);
        else
            error = u"not an object"_s;
        if (!item) {
            // Skip the damaged element and keep reading: stopping here would drop every valid
            // entry after it from memory, and the next save would erase them from the store.
            qCWarning(lcHistory).noquote() << u"Error loading watch history: element %1: %2"_s.arg(i).arg(error);
            continue;
        }
        _items.append(std::move(*item));
    }
}

void WatchHistoryService::updateProgress(const QString &title, const QString &source,
                                         const std::optional<QString> &logoUrl, std::chrono::microseconds position,
                                         std::chrono::microseconds duration)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // Compared in microseconds, before the cut to milliseconds: 9,999,999 µs is ignored,
    // 10,000,000 µs is recorded.
    if (duration < minRecordedDuration)
        return;
    WatchHistoryItem item{title, source, logoUrl, duration_cast<milliseconds>(position),
                          duration_cast<milliseconds>(duration), _now()};
    const auto known = std::find_if(_items.begin(), _items.end(),
                                    [&](const WatchHistoryItem &i) { return i.source == source; });
    if (known != _items.end())
        *known = std::move(item);
    else
        _items.prepend(std::move(item));
    // A new source put before 50 items makes 51, and the cut drops the one at the end.
    if (_items.size() > maxItems)
        _items.resize(maxItems);
    // Saving comes first: if it throws, no listener hears of a change that was not stored.
    _save();
    _notifyListeners();
}

std::optional<std::chrono::milliseconds> WatchHistoryService::getPosition(const QString &source) const
{
    const auto known = std::find_if(_items.cbegin(), _items.cend(),
                                    [&](const WatchHistoryItem &i) { return i.source == source; });
    // With a duration of 600 s, a position of 540 s is exactly 0.9 and is still returned; 541 s is
    // about 0.902, counts as completed and gives nothing.
    if (known == _items.cend() || known->isCompleted())
        return std::nullopt;
    return known->position;
}

QList<WatchHistoryItem> WatchHistoryService::continueWatching() const
{
    QList<WatchHistoryItem> offered;
    std::copy_if(_items.cbegin(), _items.cend(), std::back_inserter(offered),
                 [](const WatchHistoryItem &i) { return i.hasProgress() && !i.isCompleted(); });
    // Needed because updateProgress replaces a known source where it stands, so the list order
    // does not follow lastWatched.
    std::stable_sort(offered.begin(), offered.end(), [](const WatchHistoryItem &a, const WatchHistoryItem &b) {
        return a.lastWatched > b.lastWatched;
    });
    return offered;
}

void WatchHistoryService::removeItem(const QString &source)
{
    // load() does not merge repeated sources, so more than one item may match here.
    _items.removeIf([&](const WatchHistoryItem &i) { return i.source == source; });
    _save();
    _notifyListeners();
}

void WatchHistoryService::clearAll()
{
    _items.clear();
    _save();
    _notifyListeners();
}

WatchHistoryService::ListenerId WatchHistoryService::addListener(Listener listener)
{
    const ListenerId id = _nextListenerId++;
    _listeners.push_back({id, std::move(listener)});
    _listenersChangedWhileNotifying();
    return id;
}

void WatchHistoryService::removeListener(ListenerId id)
{
    std::erase_if(_listeners, [id](const Registration &r) { return r.id == id; });
    _listenersChangedWhileNotifying();
}

void WatchHistoryService::_listenersChangedWhileNotifying()
{
    if (!_notifying)
        return;
    // Makes _notifyListeners stop after the current callback, since its index may no longer fit.
    // If the first of three listeners removed itself, the second would move to index 0 and the
    // loop, going on at 1, would skip it.
    _listenersChanged = true;
    qCCritical(lcHistory) << "A watch-history listener changed the listener list while being called;"
                             " the remaining listeners of this change are not called";
}

void WatchHistoryService::_save()
{
    // An empty list is stored as "[]", which load() reads back as an empty history.
    QStringList elements;
    elements.reserve(_items.size());
    for (const WatchHistoryItem &item : std::as_const(_items))
        elements.append(item.toJsonText());
    _store.setString(historyKey, u'[' + elements.join(u',') + u']');
}

void WatchHistoryService::_notifyListeners()
{
    _notifying = true;
    _listenersChanged = false;
    // Resets the flag even when a callback throws; otherwise later listener changes would be
    // reported as made during a notification.
    const auto done = qScopeGuard([this] { _notifying = false; });
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        // A copy: the registration may go away while its callback runs.
        const Listener callback = _listeners[i].callback;
        callback();
        if (_listenersChanged)
            break;
    }
    Q_EMIT changed();
}

QString WatchHistoryService::formatDuration(std::chrono::milliseconds duration)
{
    using namespace std::chrono;
    // Fractions of a second are cut, not rounded: 59,999 ms shows as "59s". For 3,725,000 ms the
    // total is 3725 s, so h is 1, m is 62 % 60 = 2, and the result is "1h 2m" with the 5 s left
    // out.
    const qint64 total = std::max<qint64>(duration_cast<seconds>(duration).count(), 0);
    const qint64 h = total / 3600;
    const qint64 m = total / 60 % 60;
    const qint64 s = total % 60;
    if (h > 0)
        return u"%1h %2m"_s.arg(h).arg(m);
    if (m < 1)
        return u"%1s"_s.arg(s);
    return u"%1m %2s"_s.arg(m).arg(s);
}
