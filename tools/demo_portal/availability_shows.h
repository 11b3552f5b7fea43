#pragma once

#include "demo_titles.h"

#include <QJsonObject>
#include <QUrl>

namespace DemoPortalDetail {

// The show objects of StreamingAvailabilityApi's answers (see there for what they hold).
namespace AvailabilityShows {

// The show of a title, its offers linking to "{httpsBase}/streaming-availability/watch/...".
QJsonObject showOf(const DemoTitles::Title &title, const QUrl &httpsBase);
// A show of another TMDB id with a name close to the title's, and no offers.
QJsonObject decoyOf(const DemoTitles::Title &title);
// The page an offer's link leads to; empty when the service is not one of the fake's.
QString watchPageName(const QString &serviceId);

} // namespace AvailabilityShows

} // namespace DemoPortalDetail
