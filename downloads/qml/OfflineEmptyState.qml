import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// Stands in for the list while the library holds nothing.
ColumnLayout {
    id: empty

    property bool isLight: true

    objectName: "offlineEmpty"
    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 120
        Layout.preferredHeight: 120
        radius: 60
        color: "#1A7C4DFF" // a faint accent
        Label {
            anchors.centerIn: parent
            text: "file_download"
            font.family: "Material Icons"
            font.pixelSize: 64
            color: "#7C4DFF"
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.topMargin: 12
        horizontalAlignment: Text.AlignHCenter
        text: "No offline content yet"
        wrapMode: Text.Wrap
        font: VelmoStyles.sectionTitle(18, empty.isLight).font
        color: VelmoStyles.sectionTitle(18, empty.isLight).color
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: "Download channels to watch offline"
        wrapMode: Text.Wrap
        font: VelmoStyles.bodyText(undefined, empty.isLight).font
        color: VelmoStyles.bodyText(undefined, empty.isLight).color
    }
}
