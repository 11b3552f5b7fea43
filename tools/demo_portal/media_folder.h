#pragma once

#include "http_response.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace DemoPortalDetail {

// The files of the media folder by their relative paths, and nothing outside it: no path piece
// may climb out or name a hidden file (the generator's stamp and work files), nor may a symbolic
// link lead out.
class MediaFolder
{
public:
    explicit MediaFolder(QString dir); // may not exist: nothing is found then

    // The canonical path of the file the pieces name, or the answer when there is none: 400 for
    // a refused piece, 404 for no such file.
    [[nodiscard]] std::variant<QString, HttpResponse> find(const QStringList &pieces) const;

private:
    QString _dir;
};

} // namespace DemoPortalDetail
