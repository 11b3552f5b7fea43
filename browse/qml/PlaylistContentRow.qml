import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// A row that plays one entry: an episode, a catch-up recording, a special event, a source of a
// grouped channel, or a live channel (with its logo and favourite heart).
ItemDelegate {
    id: row

    required property Item entry
    property bool leadingLogo: false
    property bool showFavorite: false
    property bool showDownload: false
    signal activated()
    signal favoriteToggled()
    signal downloadRequested()
    // A secondary click or the menu key: the channel's schedule (live channels only).
    signal scheduleRequested()

    objectName: entry.kind
    implicitHeight: Math.max(56, content.implicitHeight + 16)
    padding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: entry.title
    onClicked: activated()
    Keys.onMenuPressed: scheduleRequested()
    TapHandler { acceptedButtons: Qt.RightButton; onTapped: row.scheduleRequested() }
    background: Rectangle {
        radius: 12
        color: row.visualFocus ? "#221F51FF" : row.down ? "#1A808080" : (row.entry.isLight ? "#F5F6F8" : "#1A2333")
    }

    contentItem: RowLayout {
        id: content
        spacing: 12
        Poster {
            visible: row.leadingLogo
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            source: row.leadingLogo ? row.entry.logo : ""
            placeholder: "tv"
            fillMode: Image.PreserveAspectFit
        }
        CountBadge {
            visible: !row.leadingLogo && row.entry.badge.length > 0
            implicitHeight: 32
            radius: 16
            text: row.entry.badge
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.entry.title
                elide: Text.ElideRight
                font: VelmoStyles.sectionTitle(14, row.entry.isLight).font
                color: VelmoStyles.sectionTitle(14, row.entry.isLight).color
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.entry.subtitle
                elide: Text.ElideRight
                font: VelmoStyles.bodyText(undefined, row.entry.isLight).font
                color: VelmoStyles.bodyText(undefined, row.entry.isLight).color
            }
            FileDetails {
                visible: row.entry.kind === "episodeRow"
                entry: row.entry
            }
        }
        IconButton {
            visible: row.showFavorite
            glyph: row.entry.favorite ? "favorite" : "favorite_border"
            tip: row.entry.favorite ? "Remove from favorites" : "Add to favorites"
            Material.foreground: row.entry.favorite ? "#E53935" : row.Material.foreground
            onClicked: row.favoriteToggled()
        }
        IconButton {
            visible: row.showDownload
            glyph: "download"
            tip: "Download"
            onClicked: row.downloadRequested()
        }
        Label { text: "play_arrow"; font.family: "Material Icons"; font.pixelSize: 24 }
    }
}
