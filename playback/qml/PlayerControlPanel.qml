import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Playback
import Velmo.Guide

// The band at the bottom of the player, shaded to black: the live status or the position row,
// then the track buttons, the playback buttons and the full-screen toggle.
Rectangle {
    id: panel

    required property VelmoMovaPlayerScreen player
    property QtObject guide
    property string guideChannelId

    GuideNowNext {
        id: guideLines
        guide: panel.guide
        channelId: panel.guideChannelId
    }

    signal subtitlesRequested()
    signal audioRequested()

    implicitHeight: rows.implicitHeight + 40
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
    }
    // Light on dark whatever the application theme: tooltips and ripples included.
    Material.theme: Material.Dark
    Material.foreground: "#FFFFFF"

    ColumnLayout {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 8
        spacing: 4

        RowLayout {
            objectName: "liveRow"
            visible: panel.player.isLiveStream
            Layout.fillWidth: true
            Layout.minimumHeight: 32
            spacing: 8

            Item {
                implicitWidth: 12
                implicitHeight: 12
                // The glow: two soft rings around the dot.
                Rectangle {
                    anchors.centerIn: parent
                    width: 24; height: 24; radius: 12
                    color: Qt.rgba(1, 0.09, 0.27, 0.15)
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 18; height: 18; radius: 9
                    color: Qt.rgba(1, 0.09, 0.27, 0.3)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: "#FF1744"
                }
            }
            Label {
                objectName: "liveLabel"
                text: "LIVE"
                color: "#FF8A80"
                font.bold: true
                font.letterSpacing: 1.5
            }
            Label {
                objectName: "liveStatus"
                Layout.fillWidth: true
                text: panel.player.isBuffering ? "Buffering… re-connecting" : "Playing in real time"
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }

        // What the guide has on now and next for a live channel.
        ColumnLayout {
            objectName: "liveGuide"
            visible: panel.player.isLiveStream && guideLines.now.length > 0
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "liveNow"
                Layout.fillWidth: true
                text: "Now: " + guideLines.now
                color: "white"
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "liveNext"
                Layout.fillWidth: true
                visible: guideLines.next.length > 0
                text: "Next: " + guideLines.next
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }

        RowLayout {
            objectName: "onDemandRow"
            visible: !panel.player.isLiveStream
            Layout.fillWidth: true
            spacing: 12

            Label {
                objectName: "elapsedText"
                text: panel.player.elapsedText
                font.pixelSize: 13
            }
            PlayerSlider {
                objectName: "positionSlider"
                Layout.fillWidth: true
                value: panel.player.sliderValue
                onMoved: panel.player.seekToFraction(value)
            }
            Label {
                objectName: "remainingText"
                text: panel.player.remainingText
                font.pixelSize: 13
            }
        }

        // Left, centre and right groups; the centre one stays centred whatever the others hold.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(trackButtons.implicitHeight, playbackButtons.implicitHeight,
                                     fullscreenButton.implicitHeight)

            Row {
                id: trackButtons
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                IconButton {
                    objectName: "subtitlesButton"
                    glyph: "subtitles"
                    tip: "Subtitles"
                    onClicked: panel.subtitlesRequested()
                }
                IconButton {
                    objectName: "audioButton"
                    glyph: "audiotrack"
                    tip: "Audio tracks"
                    onClicked: panel.audioRequested()
                }
            }

            Row {
                id: playbackButtons
                anchors.centerIn: parent
                spacing: 8
                IconButton {
                    objectName: "seekBackButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !panel.player.isLiveStream
                    glyph: "replay_10"
                    tip: "Back 10 seconds"
                    iconSize: 32
                    onClicked: panel.player.seekRelative(-10)
                }
                IconButton {
                    id: playButton
                    objectName: "playPauseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: panel.player.playing ? "pause" : "play_arrow"
                    tip: panel.player.playing ? "Pause" : "Play"
                    iconSize: 40
                    onClicked: panel.player.togglePlay()

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 30
                        height: 30
                        running: panel.player.isBuffering
                        visible: running
                        // Not a target for clicks: they go to the button beneath.
                        enabled: false
                        Material.accent: "#FFFFFF"
                    }
                }
                IconButton {
                    objectName: "seekForwardButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !panel.player.isLiveStream
                    glyph: "forward_10"
                    tip: "Forward 10 seconds"
                    iconSize: 32
                    onClicked: panel.player.seekRelative(10)
                }
            }

            IconButton {
                id: fullscreenButton
                objectName: "fullscreenButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                glyph: panel.player.isFullscreen ? "fullscreen_exit" : "fullscreen"
                tip: panel.player.isFullscreen ? "Exit full screen" : "Full screen"
                onClicked: panel.player.toggleFullscreen()
            }
        }
    }
}
