#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The text of a guide, as its XML declaration names its encoding.
enum class XmlEncoding {
    Utf8,    // also when the declaration names none
    Latin1,  // ISO-8859-1, and US-ASCII, whose bytes it shares
    Windows1252,
};

namespace XmlText {

// The encoding that the XML declaration at the start of `head` names ("<?xml version="1.0"
// encoding="ISO-8859-1"?>"); UTF-8 without a declaration or without an encoding in it; nothing
// for an encoding this reader does not know (UTF-16, for one).
[[nodiscard]] std::optional<XmlEncoding> declaredEncoding(QByteArrayView head);

// The bytes as text of that encoding (a malformed UTF-8 sequence becomes U+FFFD).
[[nodiscard]] QString decode(QByteArrayView bytes, XmlEncoding encoding);

// The text with the five XML entities ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;") and
// character references ("&#233;", "&#xE9;") replaced, in one pass: "&amp;lt;" gives "&lt;".
// Anything else that starts with "&" stays as it is.
[[nodiscard]] QString decodeEntities(const QString &text);

} // namespace XmlText
