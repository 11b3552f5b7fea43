import QtQuick
import Velmo.Ui
import Velmo.Playback

// The outermost layer of the window: the mini player's bar at the bottom, or its expanded player
// over everything. At most one of them exists, so the one video item has one place to be.
Item {
    id: overlay

    property bool darkMode: false
    required property MiniPlayerController controller
    // How much of the window's bottom the bar covers; 0 without it.
    readonly property real barHeight: bar.item ? bar.height : 0

    Loader {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: overlay.controller.isVisible && !overlay.controller.isExpanded && overlay.controller.hasPlayer
        sourceComponent: MiniPlayerBar {
            darkMode: overlay.darkMode
            controller: overlay.controller
        }
    }

    Loader {
        anchors.fill: parent
        active: overlay.controller.isVisible && overlay.controller.isExpanded && overlay.controller.hasPlayer
        sourceComponent: ExpandedMiniPlayer { controller: overlay.controller }
    }
}
