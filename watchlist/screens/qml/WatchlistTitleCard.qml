import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// One title of the search list: poster, title on up to two lines, type, year, and the bookmark
// (filled when the title is on the watchlist; none for a title that cannot go on it).
ItemDelegate {
    id: card

    required property int index
    required property string title
    required property string typeLabel
    required property string year
    required property string posterUrl
    required property var titleId
    required property bool inWatchlist
    property bool isLight: true

    signal bookmarkClicked()

    objectName: "watchlistTitleCard"
    implicitHeight: 112
    padding: 8
    Accessible.name: title

    background: Rectangle {
        radius: 12
        color: card.down ? (card.isLight ? "#EDE7F6" : "#2E4747") : card.isLight ? "#FFFFFF" : "#263434"
        border.width: 1
        border.color: card.isLight ? "#E5E7EB" : "#2F3F3F"
    }

    contentItem: RowLayout {
        spacing: 12
        WatchlistPoster {
            Layout.preferredWidth: 64
            Layout.preferredHeight: 96
            source: card.posterUrl
            isLight: card.isLight
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "watchlistTitleText"
                Layout.fillWidth: true
                text: card.title
                font.bold: true
                font.pixelSize: 16
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                visible: text.length > 0
                text: card.typeLabel
                font.pixelSize: 12
                color: "#7C4DFF"
            }
            Label {
                visible: text.length > 0
                text: card.year
                font.pixelSize: 12
                color: card.isLight ? "#6B7280" : "#9CA3AF"
            }
        }
        IconButton {
            objectName: "watchlistBookmark"
            visible: card.titleId !== null
            glyph: card.inWatchlist ? "bookmark" : "bookmark_border"
            tip: card.inWatchlist ? "Remove from watchlist" : "Add to watchlist"
            onClicked: card.bookmarkClicked()
        }
    }
}
