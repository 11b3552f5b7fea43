#pragma once

#include <QString>
#include <QVariantMap>

// How one version of a title is told apart from the others in a version sheet: the quality badge,
// the title (the quality, then " - " and the file size when the file name carries one), and the
// file name they are read from (the address's name parameter, else the whole address).
struct VersionDescription
{
    QString quality;
    QString title;
    QString fileName;

    [[nodiscard]] static VersionDescription of(const QString &url);
    // {"quality", "title", "fileName"}: one row of a version sheet.
    [[nodiscard]] QVariantMap toVariantMap() const;
};
