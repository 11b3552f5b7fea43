/*
 * Writes playlist items as JSON straight into one byte array, with appendString quoting each text
 * value.
 */
#include "playlist_json.h"

void PlaylistJson::appendString(QByteArray &out, QByteArrayView utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

QByteArray PlaylistJson::itemsArray(const VelmoPlaylist &items)
{
    QByteArray out;
    // 256 bytes per item is only a starting size; the array grows when the items need more.
    out.reserve(items.size() * 256);
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VelmoPlaylistItem item = items.at(i);
        out += i == 0 ? "\n{\"name\":" : ",\n{\"name\":";
        appendString(out, item.nameUtf8());
        out += ",\"logo\":";
        appendString(out, item.logo().toUtf8());
        out += ",\"url\":";
        appendString(out, item.urlUtf8());
        out += ",\"index\":";
        out += QByteArray::number(item.index());
        out += ",\"group\":";
        if (item.group())
            appendString(out, item.groupUtf8());
        else
            out += "null";
        out += '}';
    }
    // An empty list gives [] on one line; otherwise the closing bracket gets its own line.
    out += items.isEmpty() ? "]\n" : "\n]\n";
    return out;
}
