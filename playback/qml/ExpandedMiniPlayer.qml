import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Playback

// The mini player over the whole window: the video with its subtitles and, while shown, the
// controls. A tap shows or hides them, a mouse move shows them; they start shown and hide by
// themselves (after 3 s) only once the user has shown them again. A downward fling returns to the bar. Its controls
// take no keyboard focus, which stays with the screens beneath.
Rectangle {
    id: expanded

    property bool showControls: true
    required property MiniPlayerController controller

    function minimize() {
        controller.minimizeFromFullScreen(expanded.Window.window)
    }

    objectName: "expandedPlayer"
    color: "#000000"

    VideoSlot {
        objectName: "expandedPlayerVideo"
        anchors.fill: parent
        video: controller.videoOutput
    }
    SubtitleText {
        objectName: "expandedSubtitle"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        // Above the slider and times while the controls are shown.
        anchors.bottomMargin: expanded.showControls ? bottomControls.height + 24 : 24
        text: controller.subtitleText
    }

    // Takes the pointer over the whole window, so that the screens beneath do not react.
    // Moving the mouse shows the controls; the pointer hides with them.
    MouseArea {
        objectName: "expandedPointer"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: expanded.showControls ? Qt.ArrowCursor : Qt.BlankCursor
        onWheel: wheel => wheel.accepted = true
        // The scene repeats hover events where the mouse rests: only a real move counts.
        property point lastPointer: Qt.point(-1, -1)
        onPositionChanged: mouse => {
            if (mouse.x === lastPointer.x && mouse.y === lastPointer.y)
                return
            lastPointer = Qt.point(mouse.x, mouse.y)
            expanded.showControls = true
            hideControls.restart()
        }

        TapHandler {
            onTapped: {
                expanded.showControls = !expanded.showControls
                if (expanded.showControls)
                    hideControls.restart()
                else
                    hideControls.stop()
            }
        }
        DragHandler {
            property real lastSpeed: 0
            target: null
            xAxis.enabled: false
            onCentroidChanged: if (active) lastSpeed = centroid.velocity.y
            onActiveChanged: {
                if (!active && lastSpeed > 300)
                    expanded.minimize()
            }
        }
    }
    Timer {
        id: hideControls
        interval: 3000
        onTriggered: expanded.showControls = false
    }

    Rectangle {
        objectName: "expandedControls"
        anchors.fill: parent
        visible: expanded.showControls
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.7) }
            GradientStop { position: 0.2; color: "transparent" }
            GradientStop { position: 0.8; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
        }
        Material.theme: Material.Dark
        Material.foreground: "#FFFFFF"

        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 16
            RoundIconButton {
                objectName: "expandedMinimize"
                focusPolicy: Qt.NoFocus
                glyph: "keyboard_arrow_down"
                tip: "Minimize"
                iconSize: 28
                onClicked: expanded.minimize()
            }
            Label {
                Layout.fillWidth: true
                text: controller.title
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                elide: Text.ElideRight
                color: "#FFFFFF"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            RoundIconButton {
                objectName: "expandedClose"
                focusPolicy: Qt.NoFocus
                glyph: "close"
                tip: "Close"
                onClicked: {
                    expanded.minimize()
                    controller.hide()
                }
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 32
            IconButton {
                focusPolicy: Qt.NoFocus
                anchors.verticalCenter: parent.verticalCenter
                glyph: "replay_10"
                tip: "Back 10 seconds"
                iconSize: 40
                onClicked: controller.seekRelative(-10)
            }
            IconButton {
                objectName: "expandedPlayPause"
                focusPolicy: Qt.NoFocus
                anchors.verticalCenter: parent.verticalCenter
                glyph: controller.playing ? "pause" : "play_arrow"
                tip: controller.playing ? "Pause" : "Play"
                iconSize: 64
                onClicked: controller.togglePlay()
            }
            IconButton {
                focusPolicy: Qt.NoFocus
                anchors.verticalCenter: parent.verticalCenter
                glyph: "forward_10"
                tip: "Forward 10 seconds"
                iconSize: 40
                onClicked: controller.seekRelative(10)
            }
        }

        ColumnLayout {
            id: bottomControls
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            spacing: 0
            PlayerSlider {
                objectName: "expandedSlider"
                focusPolicy: Qt.NoFocus
                Layout.fillWidth: true
                value: controller.progress
                onMoved: controller.seekToFraction(value)
            }
            RowLayout {
                Layout.fillWidth: true
                Label { text: controller.elapsedText; font.pixelSize: 13 }
                Item { Layout.fillWidth: true }
                Label { text: controller.remainingText; font.pixelSize: 13 }
            }
        }
    }
}
