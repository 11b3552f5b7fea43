import QtQuick
import QtQuick.Controls
import Velmo.Ui

// An actor's picture in a circle with a thin outline; a person icon when there is no picture or
// it fails to load, the plain circle while it loads.
Item {
    id: avatar

    // Empty: no picture.
    property string imageUrl
    property real size: 48
    property bool isLight: true

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: circle
        anchors.fill: parent
        radius: width / 2
        color: avatar.isLight ? "#E8E8EE" : "#2A3D3D"
    }

    Image {
        id: picture
        anchors.fill: parent
        source: avatar.imageUrl
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        horizontalAlignment: Image.AlignHCenter
        asynchronous: true
        sourceSize.width: Math.ceil(avatar.size)
        sourceSize.height: Math.ceil(avatar.size)
        visible: status === Image.Ready
    }

    // A square picture cannot be clipped to a circle without a shader: the corners are painted over.
    CornerMask {
        anchors.fill: parent
        radius: width / 2
        color: avatar.isLight ? "#FEFEFE" : "#213333"
        visible: picture.visible
    }

    Label {
        anchors.centerIn: parent
        visible: avatar.imageUrl.length === 0 || picture.status === Image.Error
        text: "person"
        font.family: "Material Icons"
        font.pixelSize: avatar.size * 0.55
        color: "#8A8F98"
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: avatar.isLight ? "#1F000000" : "#33FFFFFF"
    }
}
