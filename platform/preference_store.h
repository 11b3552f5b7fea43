#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The key-value preference store: text, boolean, integer and list-of-text values,
// held in memory and written through to one JSON file. Every change is written at once,
// atomically (temporary file + rename), in the order the changes are made; a failed write
// leaves both the file and the in-memory value as they were and throws StoreError.
// A damaged file is set aside (renamed with a ".damaged-<time>" suffix), reported, and the
// store starts empty: the old content is never silently lost. A file that could not be read, or
// could not be set aside, is never written over: every change tries the load again first and,
// while it still fails, is refused with StoreError. The load removes the temporary files that
// writes killed more than a minute ago left behind.
class PreferenceStore
{
public:
    explicit PreferenceStore(QString filePath);

    // A value of another kind than asked for reads as absent.
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setInt(const QString &key, qint64 value);
    void setStringList(const QString &key, const QStringList &value);
    void remove(const QString &key);

    [[nodiscard]] QString filePath() const { return _filePath; }
    // What happened to a damaged file at load, for the user; empty when the load was clean.
    [[nodiscard]] QString loadWarning() const { return _loadWarning; }

private:
    // True when the file was read, set aside or absent; false leaves it in place, unread.
    bool load();
    bool setAside(const QString &reason);
    void removeLeftoverTemporaries() const;
    void ensureWritable();
    void commit(QJsonObject changed);

    QString _filePath;
    QJsonObject _values;
    QString _loadWarning;
    bool _fileUnread = false;
};
