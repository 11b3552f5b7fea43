#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace DemoPortalDetail {

// A PNG file (8-bit RGB, not interlaced) of an image given as its rows of RGB bytes, top row
// first: width * height * 3 bytes.
QByteArray encodePng(int width, int height, QByteArrayView rgb);

} // namespace DemoPortalDetail
