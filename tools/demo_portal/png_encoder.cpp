/*
 * Builds a PNG in memory: the signature, then the IHDR, IDAT and IEND chunks, each framed by
 * appendChunk(). The pixel rows are laid out again with a filter byte before each, and then
 * compressed as one zlib stream.
 */
#include "png_encoder.h"

#include "gzip.h"

#include <QtEndian>

#include <zlib.h>

namespace DemoPortalDetail {

namespace {

constexpr char rgbColourType = 2;
constexpr char noFilter = 0;

void appendBigEndian(QByteArray *out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out->append(bytes, 4);
}

// A chunk: its length, type and data, and the CRC of type and data.
void appendChunk(QByteArray *png, QByteArrayView type, QByteArrayView data)
{
    appendBigEndian(png, quint32(data.size()));
    // An offset, not a pointer: append() may move the buffer.
    const qsizetype typeStart = png->size();
    png->append(type);
    png->append(data);
    const auto *checked = reinterpret_cast<const Bytef *>(png->constData() + typeStart);
    appendBigEndian(png, quint32(crc32(0, checked, uInt(png->size() - typeStart))));
}

} // namespace

QByteArray encodePng(int width, int height, QByteArrayView rgb)
{
    // Checked in debug builds only; the caller must pass exactly this many bytes.
    Q_ASSERT(rgb.size() == qsizetype(width) * height * 3);
    QByteArray header;
    appendBigEndian(&header, quint32(width));
    appendBigEndian(&header, quint32(height));
    header += char(8); // bits per sample
    header += rgbColourType;
    header += char(0); // deflate
    header += char(0); // the only filter method
    header += char(0); // not interlaced

    const qsizetype rowBytes = qsizetype(width) * 3;
    QByteArray filtered;
    // A 2 x 2 image has 6 bytes a row and becomes 2 * (6 + 1) = 14 bytes here.
    filtered.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        filtered += noFilter;
        filtered += rgb.sliced(y * rowBytes, rowBytes);
    }

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(&png, "IHDR", header);
    appendChunk(&png, "IDAT", zlibCompress(filtered));
    appendChunk(&png, "IEND", {});
    return png;
}

} // namespace DemoPortalDetail
