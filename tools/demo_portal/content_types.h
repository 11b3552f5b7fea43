#pragma once

#include <QByteArray>
#include <QString>

namespace DemoPortalDetail {

// The Content-Type the portal sends for a file name, by its suffix; generic binary when unknown.
QByteArray contentTypeForFileName(const QString &fileName);

} // namespace DemoPortalDetail
