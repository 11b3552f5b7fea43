import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// One offline item: its picture, its name (two lines at most) above its file path, and a red
// delete button. A tap on the card plays it.
VelmoCard {
    id: card

    property string name
    property string logoUrl
    property string filePath
    property bool isLight: true
    readonly property color fill: isLight ? "#FEFEFE" : "#313A44"
    signal playRequested()
    signal deleteRequested()

    objectName: "offlineItemCard"
    implicitHeight: Math.max(56, texts.implicitHeight) + 32
    decoration: {
        const soft = VelmoStyles.subtleOutlineCard(isLight)
        soft.radius = 16
        soft.fill = fill
        soft.shadowColor = isLight ? "#14000000" : "#33000000"
        soft.shadowOffset = Qt.point(0, 4)
        soft.shadowBlur = 12
        return soft
    }

    ItemDelegate {
        objectName: "offlineItemPlay"
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        Accessible.name: card.name
        background: Rectangle {
            radius: 16
            color: parent.visualFocus ? "#227C4DFF" : parent.down ? "#1A000000" : "transparent"
        }
        onClicked: card.playRequested()
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        anchors.rightMargin: 8
        spacing: 16

        OfflinePicture {
            Layout.alignment: Qt.AlignVCenter
            logoUrl: card.logoUrl
            background: card.fill
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Label {
                objectName: "offlineItemName"
                Layout.fillWidth: true
                text: card.name
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: VelmoStyles.sectionTitle(16, card.isLight).font
                color: VelmoStyles.sectionTitle(16, card.isLight).color
            }
            Label {
                objectName: "offlineItemPath"
                Layout.fillWidth: true
                text: card.filePath
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: VelmoStyles.bodyText(undefined, card.isLight).font
                color: VelmoStyles.bodyText(undefined, card.isLight).color
            }
        }
        IconButton {
            objectName: "offlineItemDelete"
            Layout.alignment: Qt.AlignVCenter
            glyph: "delete"
            tip: "Delete"
            Material.foreground: "#E53935"
            onClicked: card.deleteRequested()
        }
    }
}
