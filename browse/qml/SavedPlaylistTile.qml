import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// One saved playlist: its initial, its name, and play, rename and delete buttons. The whole tile
// opens the playlist too.
SubtleOutlineCard {
    id: tile

    property string playlistName
    property string badge
    signal openRequested()
    signal renameRequested()
    signal deleteRequested()

    objectName: "savedPlaylistTile"
    implicitHeight: 72

    ItemDelegate {
        objectName: "savedPlaylistOpen"
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        Accessible.name: tile.playlistName
        background: Rectangle {
            radius: 20
            color: parent.visualFocus ? "#221F51FF" : parent.down ? "#1A000000" : "transparent"
        }
        onClicked: tile.openRequested()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#0D6EFD" }
                GradientStop { position: 1; color: "#1F51FF" }
            }
            Label {
                anchors.centerIn: parent
                text: tile.badge
                color: "#FFFFFF"
                font.bold: true
                font.pixelSize: 18
            }
        }
        Label {
            objectName: "savedPlaylistName"
            Layout.fillWidth: true
            text: tile.playlistName
            elide: Text.ElideRight
            font: VelmoStyles.sectionTitle(16, tile.isLight).font
            color: VelmoStyles.sectionTitle(16, tile.isLight).color
        }
        IconButton {
            objectName: "savedPlaylistPlay"
            glyph: "play_arrow"
            tip: "Play"
            onClicked: tile.openRequested()
        }
        IconButton {
            objectName: "savedPlaylistRename"
            glyph: "edit"
            tip: "Rename"
            onClicked: tile.renameRequested()
        }
        IconButton {
            objectName: "savedPlaylistDelete"
            glyph: "delete"
            tip: "Delete"
            onClicked: tile.deleteRequested()
        }
    }
}
