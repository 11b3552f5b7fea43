#pragma once

#include <QByteArray>

// The demo portal's programme guide: XMLTV for the live channels of the demo playlist (by their
// tvg-id), half-hour programmes on the half hour from 12 hours before a time to 60 hours after
// it, some titles with entities, some channels with an offset other than UTC.
namespace DemoGuide {

enum class Encoding { Utf8, Latin1 };

QByteArray xmltv(qint64 nowMs, Encoding encoding = Encoding::Utf8);

} // namespace DemoGuide
