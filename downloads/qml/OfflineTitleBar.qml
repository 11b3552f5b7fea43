import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The offline library's title bar: the download-done icon on its accent tile and the title. It
// has no shadow, and leaves room for the drawer's menu and theme buttons on either side.
Rectangle {
    id: bar

    property bool isLight: true

    implicitHeight: 64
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
            color: "#337C4DFF" // the accent at 20 %
            Label {
                anchors.centerIn: parent
                text: "download_done"
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "#7C4DFF"
            }
        }
        Label {
            objectName: "offlineTitle"
            Layout.fillWidth: true
            text: "Offline Library"
            elide: Text.ElideRight
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: bar.isLight ? "#17262A" : "#FFFFFF"
        }
    }
}
