import QtQuick
import QtQuick.Controls

// A small rounded badge holding a number or a short token.
Rectangle {
    property alias text: label.text
    property color fill: "#1F51FF"

    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 12)
    implicitHeight: 22
    radius: 11
    color: fill
    Label {
        id: label
        anchors.centerIn: parent
        color: "#FFFFFF"
        font.pixelSize: 11
        font.bold: true
    }
}
