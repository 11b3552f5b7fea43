import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// What the playlist screen shows below its frame, as its controller decides.
Item {
    id: body

    required property VelmoPlaylistScreen controller
    property bool isLight: true
    // Room below the last row, so that a button floating over the list's end hides none of it.
    property real endMargin: 0
    readonly property int state_: controller.body

    objectName: "playlistBody"

    ColumnLayout {
        objectName: "loadingView"
        anchors.centerIn: parent
        visible: body.state_ === VelmoPlaylistScreen.Loading
        spacing: 12
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible }
        Label { text: "Loading channels..." }
    }

    Label {
        objectName: "errorView"
        anchors.centerIn: parent
        visible: body.state_ === VelmoPlaylistScreen.Error
        text: body.controller.errorText
    }

    ColumnLayout {
        objectName: "emptyView"
        anchors.centerIn: parent
        visible: body.state_ === VelmoPlaylistScreen.Empty
        spacing: 8
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "search_off"
            font.family: "Material Icons"
            font.pixelSize: 48
            color: "#8A8F98"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "No channels found"
            font: VelmoStyles.sectionTitle(18, body.isLight).font
            color: VelmoStyles.sectionTitle(18, body.isLight).color
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Try adjusting your search"
            font: VelmoStyles.bodyText(undefined, body.isLight).font
            color: VelmoStyles.bodyText(undefined, body.isLight).color
        }
    }

    CategoryOverview {
        anchors.fill: parent
        visible: body.state_ === VelmoPlaylistScreen.Overview
        rows: visible ? body.controller.categories : []
        isLight: body.isLight
        onGroupChosen: group => body.controller._onGroupSelected(group)
    }

    CurrentlyWatchingView {
        anchors.fill: parent
        visible: body.state_ === VelmoPlaylistScreen.CurrentlyWatching
        controller: body.controller
        isLight: body.isLight
    }

    ColumnLayout {
        anchors.fill: parent
        visible: body.state_ === VelmoPlaylistScreen.Cards || body.state_ === VelmoPlaylistScreen.LiveGroup
        spacing: 8

        BackLinkHeader {
            Layout.fillWidth: true
            visible: body.state_ === VelmoPlaylistScreen.LiveGroup
            title: body.controller.selectedGroup
            isLight: body.isLight
            onBack: body.controller._onGroupSelected("")
        }

        VelmoListView {
            id: rowsList
            objectName: "playlistRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            bottomMargin: body.endMargin
            reuseItems: true
            model: body.controller.rows
            delegate: PlaylistRowDelegate {
                width: ListView.view.width
                controller: body.controller
                isLight: body.isLight
            }

            // A new search or group fills the same cards anew: the list starts at its top again.
            Connections {
                target: body.controller.rows
                function onReplaced() { rowsList.positionViewAtBeginning() }
            }
        }
    }
}
