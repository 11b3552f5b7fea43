import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// One unfinished item: its picture with the progress bar, the time left and a remove button,
// then its title and how much of it was watched. A tap resumes it.
ItemDelegate {
    id: card

    required property int index
    required property string title
    required property string source
    required property string logoUrl
    required property real progress
    required property string remainingText
    required property string percentText
    property bool isLight: false
    signal resumeRequested()
    signal removeRequested()

    objectName: "continueWatchingCard"
    width: 240
    height: 200
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    onClicked: resumeRequested()

    background: Rectangle {
        radius: 16
        color: card.visualFocus ? "#221F51FF" : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: 6

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 135
            radius: 12
            clip: true
            color: card.isLight ? "#E4E7EC" : "#151C2A"

            Label {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                text: "movie"
                font.family: "Material Icons"
                font.capitalization: Font.MixedCase
                font.pixelSize: 48
                color: "#8A8F98"
            }
            Image {
                id: picture
                anchors.fill: parent
                source: card.logoUrl
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                visible: status === Image.Ready
            }
            Rectangle {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 8
                width: remaining.implicitWidth + 12
                height: remaining.implicitHeight + 6
                radius: 6
                color: "#B3000000"
                Label {
                    id: remaining
                    objectName: "remainingBadge"
                    anchors.centerIn: parent
                    text: card.remainingText
                    color: "#FFFFFF"
                    font.pixelSize: 11
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 4
                color: "#66FFFFFF"
                Rectangle {
                    objectName: "progressBar"
                    width: parent.width * Math.max(0, Math.min(1, card.progress))
                    height: parent.height
                    color: "#1F51FF"
                }
            }
            IconButton {
                objectName: "removeFromContinueWatching"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                width: 32
                height: 32
                padding: 0
                glyph: "close"
                iconSize: 18
                tip: "Remove"
                Material.foreground: "#FFFFFF"
                background: Rectangle { radius: 16; color: "#99000000" }
                onClicked: card.removeRequested()
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.title
            elide: Text.ElideRight
            font: VelmoStyles.sectionTitle(14, card.isLight).font
            color: VelmoStyles.sectionTitle(14, card.isLight).color
        }
        Label {
            objectName: "percentWatched"
            Layout.fillWidth: true
            text: card.percentText
            font: VelmoStyles.bodyText(undefined, card.isLight).font
            color: VelmoStyles.bodyText(undefined, card.isLight).color
        }
    }
}
