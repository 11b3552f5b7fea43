import QtQuick
import QtQuick.Controls

// Shows how far a list is pulled past its top; turns accent once letting go reloads. Place it
// beside the list; `topOffset` is where the list's top is.
Label {
    id: hint

    required property Flickable list
    property real pullDistance: 72
    property real topOffset: 0
    readonly property real pulled: Math.max(0, -list.verticalOvershoot)

    anchors.horizontalCenter: list.horizontalCenter
    y: topOffset + Math.min(pulled, pullDistance) / 2 - height / 2
    visible: list.visible && pulled > 0
    opacity: Math.min(1, pulled / pullDistance)
    rotation: 360 * opacity
    text: "refresh"
    font.family: "Material Icons"
    font.pixelSize: 28
    color: pulled >= pullDistance ? "#7C4DFF" : "#8A8F98"
}
