#pragma once

#include "preference_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A preference value holding a JSON array of records, read so that nothing in it is ever lost: an
// element that cannot be read is kept, as its JSON text, for writing back after the readable
// ones, and a value that is no JSON array at all is first set aside under
// "{key}.damaged-{milliseconds}". Either counts as a problem, for the store to tell.
namespace StoredRecordList {

template<typename Record>
struct Contents
{
    QList<Record> records;
    QStringList unreadable; // the JSON texts of elements that could not be read
    bool problem = false;
};

// `decode` gives a record, or nothing for an element that cannot be read.
template<typename Record, typename Decode>
Contents<Record> read(PreferenceStore &preferences, const QString &key, const QDateTime &now, Decode decode)
{
    Contents<Record> contents;
    const QString text = preferences.getString(key).value_or(QString());
    if (text.isEmpty())
        return contents;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray()) {
        preferences.setString(key + QStringLiteral(".damaged-") + QString::number(now.toMSecsSinceEpoch()), text);
        preferences.remove(key);
        contents.problem = true;
        return contents;
    }
    for (const QJsonValue &element : document.array()) {
        if (std::optional<Record> record = decode(element)) {
            contents.records.append(std::move(*record));
            continue;
        }
        const QByteArray compact = QJsonDocument(QJsonArray{element}).toJson(QJsonDocument::Compact);
        contents.unreadable.append(QString::fromUtf8(compact.sliced(1, compact.size() - 2)));
        contents.problem = true;
    }
    return contents;
}

// The records' JSON texts, then the unreadable elements, as one array.
void write(PreferenceStore &preferences, const QString &key, const QStringList &recordTexts,
           const QStringList &unreadable);

} // namespace StoredRecordList
