import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// One favourite under its section's header: the logo (a television when there is none or it
// fails), the name, "{n} versions" for more than one, and the buttons to move, play and remove
// it. A tap plays; a long press (or a secondary click) opens the move sheet.
ItemDelegate {
    id: card

    property string name
    property string detail
    property string logoUrl
    property bool isLight: true
    signal playRequested()
    signal moveRequested()
    signal removeRequested()

    objectName: "myChannelCard"
    focusPolicy: Qt.StrongFocus
    Accessible.name: name
    implicitHeight: 74
    background: Rectangle {
        radius: 12
        color: card.visualFocus ? "#227C4DFF" : card.down ? "#1A000000" : "transparent"
    }
    onClicked: card.playRequested()
    onPressAndHold: card.moveRequested()
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.moveRequested()
    }
    Keys.onMenuPressed: card.moveRequested()

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 50
            Layout.preferredHeight: 50
            radius: 8
            color: card.isLight ? "#ECEEF3" : "#213333"
            clip: true
            Image {
                id: logo
                anchors.fill: parent
                anchors.margins: 4
                source: card.logoUrl
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                sourceSize.width: 100
                sourceSize.height: 100
            }
            Label {
                anchors.centerIn: parent
                visible: logo.status !== Image.Ready
                text: "tv"
                font.family: "Material Icons"
                font.pixelSize: 26
                color: "#8A8F98"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.name
                elide: Text.ElideRight
                maximumLineCount: 1
                color: card.isLight ? "#17262A" : "#FFFFFF"
            }
            Label {
                visible: card.detail.length > 0
                text: card.detail
                color: "#8A8F98"
            }
        }
        IconButton {
            objectName: "moveToGroupButton"
            glyph: "drive_file_move"
            tip: "Move to group"
            onClicked: card.moveRequested()
        }
        IconButton {
            objectName: "playFavoriteButton"
            glyph: "play_circle_outline"
            tip: "Play"
            onClicked: card.playRequested()
        }
        IconButton {
            objectName: "removeFavoriteButton"
            glyph: "favorite"
            tip: "Remove from favorites"
            Material.foreground: "#E53935"
            onClicked: card.removeRequested()
        }
    }
}
