import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// One row of the playlist list, drawn by its kind: cards (films, seasons, catch-up channels and
// shows, special-event channels, grouped live channels), the rows inside open cards, live channel
// rows, the special-events heading and the divider.
Item {
    id: row

    required property int index
    required property string kind
    required property string title
    required property string subtitle
    required property string logo
    required property string badge
    required property string detail
    required property bool expanded
    required property string quality
    required property string fileSize
    required property string versionsText
    required property string warning
    required property bool favorite
    required property int depth
    required property VelmoPlaylistScreen controller
    property bool isLight: true

    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        x: row.depth * 24
        width: row.width - x
        sourceComponent: {
            switch (row.kind) {
            case "specialEventsHeader": return sectionHeading
            case "divider": return divider
            case "itemCard": return itemCard
            case "channelRow": return channelRow
            case "specialEventCard":
            case "catchupChannelCard":
            case "catchupShowCard":
            case "seasonCard":
            case "groupedChannelCard": return expandableCard
            default: return contentRow
            }
        }
    }

    Component {
        id: sectionHeading
        RowLayout {
            spacing: 10
            Label {
                text: row.title
                font: VelmoStyles.sectionTitle(18, row.isLight).font
                color: VelmoStyles.sectionTitle(18, row.isLight).color
            }
            CountBadge { text: row.badge }
            Item { Layout.fillWidth: true }
        }
    }

    Component {
        id: divider
        Rectangle { implicitHeight: 1; color: row.isLight ? "#E0E0E0" : "#424242" }
    }

    Component {
        id: itemCard
        PlaylistItemCard {
            entry: row
            onActivated: row.controller.activateRow(row.index)
            onFavoriteToggled: row.controller.favoriteRow(row.index)
            onDownloadRequested: row.controller.downloadRow(row.index)
        }
    }

    Component {
        id: channelRow
        PlaylistContentRow {
            entry: row
            leadingLogo: true
            showFavorite: true
            onActivated: row.controller.activateRow(row.index)
            onFavoriteToggled: row.controller.favoriteRow(row.index)
            onScheduleRequested: row.controller.showSchedule(row.index)
        }
    }

    Component {
        id: expandableCard
        PlaylistExpandableCard {
            entry: row
            onActivated: row.controller.toggleRow(row.index)
            onDownloadRequested: row.controller.downloadSeasonRow(row.index)
            onScheduleRequested: row.controller.showSchedule(row.index)
        }
    }

    Component {
        id: contentRow
        PlaylistContentRow {
            entry: row
            showDownload: row.kind !== "sourceRow"
            onActivated: row.controller.activateRow(row.index)
            onDownloadRequested: row.controller.downloadRow(row.index)
            onScheduleRequested: if (row.kind === "sourceRow") row.controller.showSchedule(row.index)
        }
    }
}
