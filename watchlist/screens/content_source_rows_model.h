#pragma once

#include "play_from_playlist_rows_model.h"

#include <QtQml/qqmlregistration.h>

// The sources of a watchlist title: the rows of the play-from-playlist sheet's sources (quality,
// size), with the entry's address and the name its address carries, which the content sources
// sheet shows in place of the cleaned-up name.
class ContentSourceRowsModel : public PlayFromPlaylistRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the content sources sheet")

public:
    enum Role {
        UrlRole = MarkerRole + 100,
        UrlNameRole, // the name parameter of the address; empty when it has none
    };
    Q_ENUM(Role)

    using PlayFromPlaylistRowsModel::PlayFromPlaylistRowsModel;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
