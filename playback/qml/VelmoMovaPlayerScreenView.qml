import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Playback

// The player page: the video with its subtitles, the controls over it, the track dialogs and the
// keyboard shortcuts. Everything it shows and does comes from its VelmoMovaPlayerScreen.
Page {
    id: page

    required property PlaybackServices services
    property string url
    property string logoUrl
    // The guide, and the guide channel of a live channel: what is on now and next shows.
    property QtObject guide
    property string guideChannelId
    // Where to start, in milliseconds; negative: where the watch history left off.
    property real startPositionMs: -1
    readonly property bool isLight: Material.theme !== Material.Dark
    // The application's notices are shown above the controls, not over them.
    readonly property real noticeClearance: controls.visible ? controls.height : 0

    // The sound ends at once, before the page slides away.
    function goBack() {
        playerScreen.leave()
        StackView.view.pop()
    }

    objectName: "playerPage"
    focus: true
    background: Rectangle {
        color: playerScreen.isFullscreen ? "#000000" : (page.isLight ? "#FFFFFF" : "#213333")
    }

    VelmoMovaPlayerScreen {
        id: playerScreen
        objectName: "playerController"
        services: page.services
        title: page.title
        url: page.url
        logoUrl: page.logoUrl
        startPositionMs: page.startPositionMs
        onCloseRequested: page.StackView.view.pop()
    }

    Component.onCompleted: playerScreen.start(Window.window)
    // The remote's going-back key pops the page without asking it: the sound still ends before
    // the page is destroyed. Harmless after goBack() and after a hand-over to the mini player.
    StackView.onRemoved: playerScreen.leave()

    // The first frame with the page in it.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            playerScreen.firstFrameDrawn()
        }
    }

    // Plain arrows are left alone: they move the focus (TVNavigationWrapper).
    Keys.onPressed: event => {
        if (event.modifiers === Qt.ShiftModifier && !playerScreen.isLiveStream
                && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
            playerScreen.seekRelative(event.key === Qt.Key_Left ? -10 : 10)
            event.accepted = true
            return
        }
        if (event.modifiers !== Qt.NoModifier)
            return
        switch (event.key) {
        case Qt.Key_Space:
            playerScreen.togglePlay()
            break
        case Qt.Key_F:
            playerScreen.toggleFullscreen()
            break
        case Qt.Key_M:
            playerScreen.toggleMute()
            break
        case Qt.Key_Escape:
            if (playerScreen.isFullscreen)
                playerScreen.exitFullscreen()
            else
                page.goBack()
            break
        default:
            return
        }
        event.accepted = true
    }

    header: ToolBar {
        visible: !playerScreen.isFullscreen
        Material.elevation: 0
        background: Rectangle {
            implicitHeight: 56
            color: page.isLight ? "#FEFEFE" : "#213333"
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 8
                color: Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.2)
                Label {
                    anchors.centerIn: parent
                    text: "play_arrow"
                    font.family: "Material Icons"
                    font.pixelSize: 20
                    color: "#7C4DFF"
                }
            }
            Label {
                objectName: "playerTitle"
                Layout.fillWidth: true
                text: page.title
                maximumLineCount: 1
                elide: Text.ElideRight
                color: page.isLight ? "#212121" : "#FFFFFF"
                font.family: "Work Sans"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
    }

    Item {
        id: stage
        anchors.fill: parent

        // Black bars around the picture, which libmpv fits without cropping.
        Rectangle {
            anchors.fill: parent
            visible: !playerScreen.isLoading
            color: "#000000"
        }
        // Present while loading too: the video output makes its render context on its first
        // frame, and the player waits for that before it opens the stream.
        VideoSlot {
            objectName: "playerVideo"
            anchors.fill: parent
            video: playerScreen.videoOutput
        }
        SubtitleText {
            objectName: "playerSubtitle"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            // Above the control panel while it is shown.
            anchors.bottomMargin: controls.visible ? controls.height + 16 : 24
            text: playerScreen.subtitleText
        }

        TapHandler {
            onTapped: playerScreen.videoTapped()
        }
        // The mouse brings the controls up; the pointer hides with them. Beneath the controls,
        // which keep their own hover; clicks pass through to the tap above.
        MouseArea {
            objectName: "playerPointer"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            cursorShape: playerScreen.showControls || playerScreen.isLoading ? Qt.ArrowCursor : Qt.BlankCursor
            onPositionChanged: mouse => playerScreen.pointerMoved(Qt.point(mouse.x, mouse.y))
        }
        // A downward fling hands the stream to the mini player.
        DragHandler {
            property real lastSpeed: 0
            target: null
            xAxis.enabled: false
            onCentroidChanged: if (active) lastSpeed = centroid.velocity.y
            onActiveChanged: {
                if (!active && lastSpeed > 300)
                    playerScreen.minimizeToMiniPlayer()
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: playerScreen.isLoading
            running: visible
            Material.accent: "#FFFFFF"
        }

        RoundIconButton {
            objectName: "playerBack"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 16
            visible: playerScreen.showControls && !playerScreen.isLoading
            glyph: "arrow_back"
            tip: "Back"
            onClicked: page.goBack()
        }
        RoundIconButton {
            objectName: "minimizeButton"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            visible: playerScreen.showControls && !playerScreen.isLoading
            glyph: "picture_in_picture_alt"
            tip: "Minimize"
            onClicked: playerScreen.minimizeToMiniPlayer()
        }
        PlayerControlPanel {
            id: controls
            objectName: "playerControls"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: playerScreen.showControls && !playerScreen.isLoading
            player: playerScreen
            guide: page.guide
            guideChannelId: page.guideChannelId
            onSubtitlesRequested: subtitleDialog.get().open()
            onAudioRequested: audioDialog.get().open()
        }

        // Notices sit above the controls, which stay within reach.
        NoticeBar {
            objectName: "playerNotice"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: errorBar.top
            text: playerScreen.notice.text
            onDismissed: playerScreen.notice.dismiss()
        }
        NoticeBar {
            id: errorBar
            objectName: "playerErrorNotice"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: controls.visible ? controls.top : parent.bottom
            color: "#D32F2F"
            text: playerScreen.errorNotice.text
            onDismissed: playerScreen.errorNotice.dismiss()
        }
    }

    LazyPopup {
        id: audioDialog
        sourceComponent: TrackDialog {
            objectName: "audioTrackDialog"
            heading: "Audio Tracks"
            glyph: "audiotrack"
            emptyText: "No audio tracks available"
            tracks: playerScreen.audioTracks
            currentId: playerScreen.currentAudioTrackId
            onChosen: id => playerScreen.selectAudioTrack(id)
        }
    }
    LazyPopup {
        id: subtitleDialog
        sourceComponent: TrackDialog {
            objectName: "subtitleTrackDialog"
            heading: "Subtitles"
            glyph: "subtitles"
            emptyText: "No subtitle tracks available"
            tracks: playerScreen.subtitleTracks
            currentId: playerScreen.currentSubtitleTrackId
            onChosen: id => playerScreen.selectSubtitleTrack(id)
        }
    }
}
