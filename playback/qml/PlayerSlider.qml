import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The position slider of the players: the accent colour up to the position, white at 24 % beyond.
Slider {
    id: slider

    from: 0
    to: 1
    Material.accent: "#7C4DFF"

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        implicitWidth: 200
        implicitHeight: 4
        width: slider.availableWidth
        height: implicitHeight
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.24)

        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: "#7C4DFF"
        }
    }
}
