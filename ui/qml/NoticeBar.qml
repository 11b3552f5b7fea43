import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A short message at the bottom of the window with a close action; hidden while text is empty.
Rectangle {
    id: bar

    property string text
    signal dismissed()

    visible: text.length > 0
    height: visible ? row.implicitHeight + 24 : 0
    color: "#323232"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        Label {
            Layout.fillWidth: true
            text: bar.text
            color: "#FFFFFF"
            wrapMode: Text.Wrap
        }
        Button {
            flat: true
            text: "Dismiss"
            // The bar is dark in both themes.
            Material.foreground: "#FFFFFF"
            onClicked: bar.dismissed()
        }
    }
}
