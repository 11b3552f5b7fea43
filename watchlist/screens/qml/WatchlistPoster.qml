import QtQuick
import QtQuick.Controls
import Velmo.Ui

// A watchlist title's poster: a plain plate while it loads, a film icon when there is none or it
// fails. `dimmed` darkens it under a play symbol (a title that plays from the user's playlist).
Item {
    id: poster

    property string source
    property bool isLight: true
    property bool dimmed: false

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: 8
        color: poster.isLight ? "#E8E8EE" : "#2A3D3D"
    }
    Image {
        id: picture
        objectName: "watchlistPosterPicture"
        anchors.fill: parent
        source: poster.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: Math.ceil(poster.width)
        sourceSize.height: Math.ceil(poster.height)
        visible: status === Image.Ready
    }
    CornerMask {
        anchors.fill: parent
        radius: plate.radius
        color: poster.isLight ? "#FFFFFF" : "#263434"
        visible: picture.visible
    }
    Label {
        objectName: "watchlistPosterPlaceholder"
        anchors.centerIn: parent
        visible: picture.status === Image.Error || poster.source.length === 0
        text: "movie"
        font.family: "Material Icons"
        font.pixelSize: Math.min(poster.width, poster.height) * 0.4
        color: "#8A8F98"
    }
    Rectangle {
        anchors.fill: parent
        radius: plate.radius
        visible: poster.dimmed
        color: "#66000000"
        Label {
            anchors.centerIn: parent
            text: "play_circle"
            font.family: "Material Icons"
            font.pixelSize: Math.min(poster.width, poster.height) * 0.45
            color: "#FFFFFF"
        }
    }
}
