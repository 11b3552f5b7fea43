import QtQuick
import QtQuick.Controls
import Velmo.Ui

// One title of the latest-releases strip: poster, title and type, and at the top right a round
// badge that adds or removes it (a check when it is on the watchlist); no badge when the title
// cannot go on the watchlist.
AbstractButton {
    id: card

    required property int index
    required property string title
    required property string typeLabel
    required property string posterUrl
    required property var titleId
    required property bool inWatchlist
    property bool isLight: true

    signal badgeClicked()

    implicitWidth: 120
    implicitHeight: 230
    Accessible.name: title

    contentItem: Column {
        spacing: 4
        WatchlistPoster {
            width: card.width
            height: 170
            source: card.posterUrl
            isLight: card.isLight
        }
        Label {
            width: card.width
            text: card.title
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            text: card.typeLabel
            font.pixelSize: 11
            color: "#7C4DFF"
        }
    }

    AbstractButton {
        objectName: "latestBadge"
        z: 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: 32
        height: 32
        visible: card.titleId !== null
        Accessible.name: card.inWatchlist ? "Remove from watchlist" : "Add to watchlist"
        background: Rectangle { radius: width / 2; color: "#CC000000" }
        contentItem: Label {
            text: card.inWatchlist ? "check_circle" : "add_circle_outline"
            font.family: "Material Icons"
            font.pixelSize: 22
            color: card.inWatchlist ? "#69F0AE" : "#FFFFFF"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: card.badgeClicked()
    }
}
