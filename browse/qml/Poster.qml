import QtQuick
import QtQuick.Controls

// A picture cropped to fill, or an icon placeholder while there is none or it fails to load.
Rectangle {
    property alias source: picture.source
    property string placeholder: "movie"
    property int fillMode: Image.PreserveAspectCrop

    radius: 8
    clip: true
    color: "#33808080"
    Label {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        text: parent.placeholder
        font.family: "Material Icons"
        font.pixelSize: Math.min(parent.width, parent.height) * 0.45
        color: "#8A8F98"
    }
    Image {
        id: picture
        anchors.fill: parent
        fillMode: parent.fillMode
        asynchronous: true
        visible: status === Image.Ready
        sourceSize.width: width * 2
    }
}
