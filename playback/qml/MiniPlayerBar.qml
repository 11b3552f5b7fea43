import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Playback

// The mini player's bar: a card above the bottom edge with the live picture, the title, the
// progress and the buttons. Dragged up past 50 px it expands; dragged down past 50 px it closes.
// Its buttons take no keyboard focus: the keyboard stays with the screens beneath it.
Item {
    id: bar

    property bool darkMode: false
    required property MiniPlayerController controller
    // The vertical drag so far; the card follows it within -20 ... 50 px.
    property real dragOffset: 0
    readonly property color cardColor: darkMode ? "#313A44" : "#FFFFFF"

    objectName: "miniPlayerBar"
    implicitHeight: card.height + 4

    Rectangle {
        id: card

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 4
        height: content.implicitHeight + 20
        radius: 12
        color: bar.cardColor
        transform: Translate { y: Math.max(-20, Math.min(50, bar.dragOffset)) }

        // The shadow above the card: two soft edges.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: -2
            radius: 13
            color: Qt.rgba(0, 0, 0, 0.06)
        }
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: -1
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.1)
        }

        // Takes the pointer over the card, so that nothing beneath it reacts.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true

            DragHandler {
                target: null
                xAxis.enabled: false
                onTranslationChanged: if (active) bar.dragOffset = translation.y
                onActiveChanged: {
                    if (active)
                        return
                    if (bar.dragOffset < -50)
                        controller.expandToFullScreen(bar.Window.window)
                    else if (bar.dragOffset > 50)
                        controller.hide()
                    bar.dragOffset = 0
                }
            }
        }

        Column {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            spacing: 6

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: "#9E9E9E"
            }

            RowLayout {
                width: parent.width
                spacing: 12

                Rectangle {
                    implicitWidth: 100
                    implicitHeight: 56
                    color: "#000000"
                    VideoSlot {
                        objectName: "miniPlayerVideo"
                        anchors.fill: parent
                        video: controller.videoOutput
                    }
                    CornerMask {
                        anchors.fill: parent
                        color: bar.cardColor
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        objectName: "miniPlayerTitle"
                        Layout.fillWidth: true
                        text: controller.title.length > 0 ? controller.title : "Playing"
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        objectName: "miniPlayerProgress"
                        Layout.fillWidth: true
                        implicitHeight: 3
                        radius: 1.5
                        color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                        Rectangle {
                            width: controller.progress * parent.width
                            height: parent.height
                            radius: parent.radius
                            color: "#7C4DFF"
                        }
                    }
                }

                IconButton {
                    objectName: "miniPlayerPlayPause"
                    focusPolicy: Qt.NoFocus
                    Material.foreground: "#7C4DFF"
                    glyph: controller.playing ? "pause" : "play_arrow"
                    tip: controller.playing ? "Pause" : "Play"
                    iconSize: 28
                    onClicked: controller.togglePlay()
                }
                IconButton {
                    objectName: "miniPlayerExpand"
                    focusPolicy: Qt.NoFocus
                    glyph: "fullscreen"
                    tip: "Full screen"
                    onClicked: controller.expandToFullScreen(bar.Window.window)
                }
                IconButton {
                    objectName: "miniPlayerClose"
                    focusPolicy: Qt.NoFocus
                    glyph: "close"
                    tip: "Close"
                    onClicked: controller.hide()
                }
            }
        }
    }
}
