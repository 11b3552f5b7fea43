import QtQuick
import QtQuick.Controls
import Velmo.Ui

// The 56 × 56 picture of an offline item: its logo cropped to fill, or, when it has none (or the
// logo cannot be loaded), a tile with the diagonal accent gradient and a white play icon. The
// rounded corners are painted in `background`, the colour of the card it sits on.
Item {
    id: picture

    property string logoUrl
    property color background
    readonly property int radius: 12
    readonly property bool showsLogo: logo.status === Image.Ready

    implicitWidth: 56
    implicitHeight: 56

    Canvas {
        objectName: "offlinePlaceholder"
        anchors.fill: parent
        visible: !picture.showsLogo
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const gradient = context.createLinearGradient(0, 0, width, height)
            gradient.addColorStop(0, "#7C4DFF")
            gradient.addColorStop(1, "#536DFE")
            context.fillStyle = gradient
            context.beginPath()
            context.roundedRect(0, 0, width, height, picture.radius, picture.radius)
            context.fill()
        }
        Label {
            anchors.centerIn: parent
            text: "play_arrow"
            font.family: "Material Icons"
            font.pixelSize: 28
            color: "#FFFFFF"
        }
    }

    Image {
        id: logo
        objectName: "offlineLogo"
        anchors.fill: parent
        visible: picture.showsLogo
        source: picture.logoUrl
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: width * 2
    }
    CornerMask {
        anchors.fill: parent
        visible: picture.showsLogo
        color: picture.background
        radius: picture.radius
    }
}
