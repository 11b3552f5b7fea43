import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A short message at the bottom of the window with a close action and, when `actionText` is set,
// an action of its own ("View"); hidden while text is empty.
Rectangle {
    id: bar

    property string text
    property string actionText
    signal dismissed()
    signal actionTriggered()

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
            objectName: "noticeAction"
            visible: bar.actionText.length > 0
            flat: true
            text: bar.actionText
            // The bar is dark in both themes: a light accent stands out on it.
            Material.foreground: "#B388FF"
            onClicked: bar.actionTriggered()
        }
        Button {
            flat: true
            text: "Dismiss"
            Material.foreground: "#FFFFFF"
            onClicked: bar.dismissed()
        }
    }
}
