import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// The title "My Channels", the counts of favourites and groups, and the lineup's way out and in
// as a playlist file. Leaves room for the drawer's menu and theme buttons on either side.
Rectangle {
    id: bar

    property bool isLight: true
    property string summary
    property bool canExport: false
    signal importRequested()
    signal exportRequested()

    implicitHeight: 72
    color: "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 64
        anchors.rightMargin: 64
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 10
            color: "#33E53935" // the heart's red at 20 %
            Label {
                anchors.centerIn: parent
                text: "favorite"
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "#E53935"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: "My Channels"
                elide: Text.ElideRight
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: bar.isLight ? "#17262A" : "#FFFFFF"
            }
            Label {
                objectName: "myChannelsSummary"
                Layout.fillWidth: true
                text: bar.summary
                elide: Text.ElideRight
                font: VelmoStyles.bodyText(undefined, bar.isLight).font
                color: VelmoStyles.bodyText(undefined, bar.isLight).color
            }
        }
        IconButton {
            objectName: "importPlaylistButton"
            glyph: "playlist_add"
            tip: "Import playlist"
            onClicked: bar.importRequested()
        }
        IconButton {
            objectName: "exportPlaylistButton"
            glyph: "ios_share"
            tip: "Export as playlist"
            enabled: bar.canExport
            onClicked: bar.exportRequested()
        }
    }
}
