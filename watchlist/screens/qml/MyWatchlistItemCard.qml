import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// One title of My Watchlist: poster, title on up to two lines, type, year, and the filled
// bookmark that takes it off the watchlist. When titles play from the user's playlist the poster
// carries a play symbol, a title the portal does not hold yet a crossed-out cloud, and the card
// says what a tap and a long press do.
ItemDelegate {
    id: card

    required property int index
    required property string title
    required property string typeLabel
    required property string year
    required property string posterUrl
    required property bool unsynced
    property bool contentSyncEnabled: false
    property bool isLight: true
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"

    signal longPressed()
    signal removeClicked()

    objectName: "myWatchlistCard"
    implicitHeight: Math.max(112, contentItem.implicitHeight + topPadding + bottomPadding)
    padding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    onPressAndHold: card.longPressed()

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
            Layout.alignment: Qt.AlignTop
            source: card.posterUrl
            isLight: card.isLight
            dimmed: card.contentSyncEnabled
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "myWatchlistCardTitle"
                Layout.fillWidth: true
                text: card.title
                font.bold: true
                font.pixelSize: 16
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 8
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
                    color: card.subtleText
                }
                Label {
                    objectName: "myWatchlistUnsynced"
                    visible: card.unsynced && card.contentSyncEnabled
                    text: "cloud_off"
                    font.family: "Material Icons"
                    font.pixelSize: 16
                    color: card.subtleText
                    ToolTip.visible: unsyncedHover.hovered
                    ToolTip.text: "Not synced"
                    HoverHandler { id: unsyncedHover }
                }
            }
            Label {
                objectName: "myWatchlistTapHint"
                visible: card.contentSyncEnabled
                text: "Tap to view sources"
                font.pixelSize: 12
                color: "#7C4DFF"
            }
            Label {
                visible: card.contentSyncEnabled
                text: "Long press for Trailer"
                font.pixelSize: 12
                color: card.subtleText
            }
        }
        IconButton {
            objectName: "myWatchlistRemove"
            glyph: "bookmark"
            tip: "Remove from watchlist"
            onClicked: card.removeClicked()
        }
    }
}
