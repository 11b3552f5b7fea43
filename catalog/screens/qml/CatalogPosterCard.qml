import QtQuick
import QtQuick.Controls
import Velmo.Ui

// One catalog title as a poster: the picture filling a card with rounded corners, its rating in a
// badge at the top right, and its title with the year in a band along the bottom. A plain card
// while the picture loads, a broken picture when it fails, a movie icon when there is none.
Item {
    id: card

    property string caption
    property string posterUrl
    // Empty: no badge.
    property string rating
    property real cardWidth: 120
    // Width over height.
    property real aspectRatio: 2 / 3
    property bool isLight: true

    signal tapped()

    implicitWidth: cardWidth
    implicitHeight: cardWidth / aspectRatio
    Accessible.role: Accessible.Button
    Accessible.name: caption

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: 10
        color: card.isLight ? "#E8E8EE" : "#2A3D3D"
    }

    Image {
        id: picture
        objectName: "posterPicture"
        anchors.fill: parent
        source: card.posterUrl
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // Decoded at the size shown, however big the file.
        sourceSize.width: Math.ceil(card.width)
        sourceSize.height: Math.ceil(card.height)
        visible: status === Image.Ready
    }

    // The picture cannot be clipped to rounded corners without a shader: the corners are painted
    // over in the page's colour.
    CornerMask {
        anchors.fill: parent
        radius: plate.radius
        color: card.isLight ? "#FEFEFE" : "#213333"
        visible: picture.visible
    }

    Label {
        objectName: "posterPlaceholder"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -band.height / 2
        visible: picture.status === Image.Error || card.posterUrl.length === 0
        text: card.posterUrl.length === 0 ? "movie" : "broken_image"
        font.family: "Material Icons"
        font.pixelSize: Math.min(card.width, card.height) * 0.35
        color: "#8A8F98"
    }

    Rectangle {
        objectName: "ratingBadge"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        visible: card.rating.length > 0
        radius: 6
        color: "#B3000000"
        width: badgeRow.implicitWidth + 8
        height: badgeRow.implicitHeight + 4
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 2
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "star"
                font.family: "Material Icons"
                font.pixelSize: 12
                color: "#FFC107"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: card.rating
                font.pixelSize: 11
                font.bold: true
                color: "#FFFFFF"
            }
        }
    }

    Rectangle {
        id: band
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: captionLabel.implicitHeight + 10
        radius: plate.radius
        color: "#B3000000"
        // Square at the top, rounded with the card at the bottom.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: parent.radius
            color: parent.color
        }
        Label {
            id: captionLabel
            objectName: "posterCaption"
            anchors.fill: parent
            anchors.margins: 5
            text: card.caption
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            color: "#FFFFFF"
        }
    }

    TapHandler {
        onTapped: card.tapped()
    }
}
