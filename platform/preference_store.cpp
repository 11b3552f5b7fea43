/*
 * Keeps the preferences as one JSON object in memory and rewrites the whole file for a change. A
 * setter calls ensureWritable(), edits a copy of the object and hands it to commit(), which
 * replaces the object in memory only once the file is saved. Getters read memory alone.
 * _fileUnread ties loading to saving: while it is set, the disk may hold content that was never
 * taken in, and writes are refused.
 */
#include "preference_store.h"

#include "store_error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cmath>

Q_LOGGING_CATEGORY(lcPrefs, "velmo.prefs")

using namespace Qt::StringLiterals;

PreferenceStore::PreferenceStore(QString filePath)
    : _filePath(std::move(filePath))
{
    // A failed load does not stop construction: the store starts empty, and the flag makes the
    // next change try again.
    _fileUnread = !load();
}

bool PreferenceStore::load()
{
    // Done before the existence check, so leftovers go even if the preferences file itself is
    // absent.
    removeLeftoverTemporaries();
    QFile file(_filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable but maybe intact: leave it where it is and run on defaults.
        _loadWarning = u"Preferences could not be read (%1); starting with defaults."_s.arg(file.errorString());
        qCWarning(lcPrefs).noquote() << _loadWarning;
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before setAside() may rename it, since Windows can refuse to rename an open file.
    file.close();
    if (error.error != QJsonParseError::NoError)
        return setAside(error.errorString());
    if (!document.isObject())
        return setAside(u"not a JSON object"_s);
    _values = document.object();
    return true;
}

bool PreferenceStore::setAside(const QString &reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = _filePath + u".damaged-"_s + stamp;
    // QFile::rename() does not overwrite, so a name already taken within the same second gets
    // "-1", then "-2" and so on.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = _filePath + u".damaged-"_s + stamp + u'-' + QString::number(n);
    const bool setAside = QFile::rename(_filePath, aside);
    if (setAside)
        _loadWarning = u"The preferences file was damaged (%1). It was kept as %2 and the player started with defaults."_s
                           .arg(reason, QDir::toNativeSeparators(aside));
    else
        _loadWarning = u"The preferences file is damaged (%1) and could not be set aside; starting with defaults."_s.arg(reason);
    qCWarning(lcPrefs).noquote() << _loadWarning;
    // Becomes the result of load(): true means the original path is free and may be written again.
    return setAside;
}

void PreferenceStore::removeLeftoverTemporaries() const
{
    // A process killed while writing leaves its temporary file ("<name>.XXXXXX") behind. One of a
    // minute ago belongs to no write still running, even of a second player started alongside.
    const QFileInfo target(_filePath);
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Each "?" stands for exactly one character: "prefs.json.aB3xYz" is listed, while the longer
    // ".damaged-" names are not and so survive.
    const QFileInfoList temporaries = target.dir().entryInfoList({target.fileName() + u".??????"_s},
                                                                 QDir::Files | QDir::Hidden);
    for (const QFileInfo &temporary : temporaries) {
        if (temporary.lastModified() < stale)
            QFile::remove(temporary.filePath());
    }
}

// Setters must call this before they copy _values: a retry that succeeds replaces them with the
// file's content, and the change has to go on top of that.
void PreferenceStore::ensureWritable()
{
    if (!_fileUnread)
        return;
    // The file may be readable now (the error was passing) or may go aside this time.
    _values = {};
    _fileUnread = !load();
    if (_fileUnread)
        throw StoreError(u"Preferences were not saved: %1 could not be read or set aside, and is kept as it is."_s
                             .arg(QDir::toNativeSeparators(_filePath)));
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QJsonValue v = _values.value(key);
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QJsonValue v = _values.value(key);
    return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const QJsonValue v = _values.value(key);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // JSON has one number type, so the fraction decides: 3.0 reads as 3, while 3.5 reads as
    // absent.
    if (d != std::trunc(d))
        return std::nullopt;
    // Taken from the JSON value and not from d, because a double holds every integer exactly only
    // up to 2^53.
    return v.toInteger();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const QJsonValue v = _values.value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList list;
    const QJsonArray array = v.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array) {
        // One element of another kind makes the whole list absent, so a caller never gets a
        // silently shortened one.
        if (!element.isString())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

bool PreferenceStore::contains(const QString &key) const
{
    // True for a value of any kind, so a typed getter may still return nothing for the same key.
    return _values.contains(key);
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    ensureWritable();
    QJsonObject changed = _values;
    changed.insert(key, value);
    commit(std::move(changed));
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    ensureWritable();
    QJsonObject changed = _values;
    changed.insert(key, value);
    commit(std::move(changed));
}

void PreferenceStore::setInt(const QString &key, qint64 value)
{
    ensureWritable();
    QJsonObject changed = _values;
    changed.insert(key, value);
    commit(std::move(changed));
}

void PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    ensureWritable();
    QJsonObject changed = _values;
    changed.insert(key, QJsonArray::fromStringList(value));
    commit(std::move(changed));
}

void PreferenceStore::remove(const QString &key)
{
    ensureWritable();
    // Checked after ensureWritable(), as a retried load may just have brought the key in. An
    // absent key costs no write.
    if (!_values.contains(key))
        return;
    QJsonObject changed = _values;
    changed.remove(key);
    commit(std::move(changed));
}

void PreferenceStore::commit(QJsonObject changed)
{
    // The result is not checked here: if the folder is missing, open() below fails and reports it.
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    QSaveFile file(_filePath);
    const QByteArray bytes = QJsonDocument(changed).toJson(QJsonDocument::Compact);
    // The order matters: only commit() renames the temporary file over the real one. When an
    // earlier step fails, QSaveFile discards the temporary and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString message = u"Could not save preferences to %1: %2"_s.arg(_filePath, file.errorString());
        qCWarning(lcPrefs).noquote() << message;
        throw StoreError(message);
    }
    _values = std::move(changed);
}
