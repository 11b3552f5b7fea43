import QtQuick
import QtQuick.Controls.Material
import Velmo.Ui
import Velmo.Playback

// A white icon on a dark translucent circle, readable over any picture.
IconButton {
    id: button

    Material.foreground: "#FFFFFF"

    background: Item {
        implicitWidth: 44
        implicitHeight: 44

        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, button.down ? 0.7 : 0.5)
            border.width: button.visualFocus ? 2 : 0
            border.color: "#FFFFFF"
        }
    }
}
