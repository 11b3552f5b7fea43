import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// The portal's channels with the most viewers now; a tap plays the matching playlist entry.
ColumnLayout {
    id: view

    required property VelmoPlaylistScreen controller
    property bool isLight: true

    objectName: "currentlyWatchingView"
    spacing: 8

    BackLinkHeader {
        Layout.fillWidth: true
        title: "Currently Watching"
        isLight: view.isLight
        onBack: view.controller._onGroupSelected("")
    }

    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: view.controller.popularChannels.length === 0 && view.controller.popularLoading
        running: visible
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        visible: view.controller.popularChannels.length === 0 && !view.controller.popularLoading
        text: "No active channels"
    }

    VelmoListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: 8
        model: view.controller.popularChannels
        delegate: ItemDelegate {
            required property var modelData
            objectName: "popularChannel"
            width: ListView.view.width
            focusPolicy: Qt.StrongFocus
            onClicked: view.controller._playPopularChannel(modelData.name)
            background: SubtleOutlineCard { isLight: view.isLight }
            contentItem: RowLayout {
                spacing: 12
                Label { text: "tv"; font.family: "Material Icons"; font.pixelSize: 24; color: "#1F51FF" }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: modelData.name
                        elide: Text.ElideRight
                        font: VelmoStyles.sectionTitle(16, view.isLight).font
                        color: VelmoStyles.sectionTitle(16, view.isLight).color
                    }
                    Label {
                        text: modelData.subtitle
                        font: VelmoStyles.bodyText(undefined, view.isLight).font
                        color: VelmoStyles.bodyText(undefined, view.isLight).color
                    }
                }
                Label { text: "visibility"; font.family: "Material Icons"; font.pixelSize: 18; color: "#8A8F98" }
                Label { text: modelData.viewers }
                Label { text: "play_arrow"; font.family: "Material Icons"; font.pixelSize: 24 }
            }
        }
    }
}
