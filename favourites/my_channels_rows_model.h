#pragma once

#include "my_channels_sections.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The list of My Channels: a header row per section and, under each open one, a row per
// favourite. A new set of rows replaces only the rows that differ, so the list stays where the
// user scrolled it when a favourite moves or goes.
class MyChannelsRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the My Channels screen")

public:
    enum Role {
        IsHeaderRole = Qt::UserRole + 1,
        TitleRole,      // the section's title, or the channel's name
        DetailRole,     // "{n} channels", or "{n} versions" for a channel with more than one
        UngroupedRole,  // the header of the ungrouped section (no delete button)
        ExpandedRole,   // a header whose section is open
        LogoUrlRole,
    };

    struct Row
    {
        bool isHeader = false;
        qsizetype section = 0;
        qsizetype favorite = -1; // position in the stored list; -1 on a header
        QString title;
        QString detail;
        bool ungrouped = false;
        bool expanded = false;
        QString logoUrl;
    };

    explicit MyChannelsRowsModel(QObject *parent = nullptr);

    void show(const QList<FavoriteChannel> &favorites, const QList<MyChannelsSection> &sections,
              const QSet<QString> &expanded);
    [[nodiscard]] const Row *rowAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void replaceRows(QList<Row> rows);

    QList<Row> _rows;
};
