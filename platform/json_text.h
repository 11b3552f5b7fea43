#pragma once

#include <QList>
#include <QPair>
#include <QString>

// JSON text with keys in a fixed order (QJsonObject sorts its keys). Stored records are written
// this way so that their text reads as documented.
namespace JsonText {

// The JSON string literal for text, quotes included.
[[nodiscard]] QString quoted(const QString &text);
// An object from keys and already-encoded JSON values, in the order given.
[[nodiscard]] QString object(const QList<QPair<QString, QString>> &members);

} // namespace JsonText
