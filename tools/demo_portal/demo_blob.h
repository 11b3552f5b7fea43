#pragma once

#include <QByteArray>

// The content of the generated files of the demo portal's download test area
// ("/test/dl/SWITCHES/blob/SIZE.bin"), for tests to know what a download of one must hold. Byte
// i is byte i % 8 (least significant first) of a 64-bit mix of i / 8, alike for every size: no
// two nearby pieces are the same, so a part put at the wrong place of a download shows.
namespace DemoBlob {

// The bytes [offset, offset + length) of any blob long enough to hold them.
QByteArray bytes(qint64 offset, qint64 length);

} // namespace DemoBlob
