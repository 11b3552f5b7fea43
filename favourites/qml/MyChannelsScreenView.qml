import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Favourites

// My Channels: the favourites by the user's groups. A section header opens its section; a channel
// plays (or offers its versions), moves and goes. The round button creates a group. Pulling the
// list down reads the stores again.
Rectangle {
    id: view

    property string title
    property bool darkMode: false
    required property FavoriteServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: screen
    // How far the list must be pulled past its top to reload it.
    readonly property real pullDistance: 72

    objectName: "myChannelsScreen"
    color: darkMode ? "#213333" : "#FEFEFE"

    MyChannelsScreen {
        id: screen
        objectName: "myChannelsController"
        services: view.services
        onPlayRequested: (title, logoUrl, url) => view.Window.window.openPlayer(
            { title: title, url: url, logoUrl: logoUrl })
        onVersionPickerRequested: versionSheet.get().open()
        onMoveSheetRequested: moveSheet.get().open()
        onDeleteGroupRequested: (group, question) => deleteDialog.get().ask(group, question)
    }

    MyChannelsHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        isLight: view.isLight
        summary: screen.summary
        canExport: screen.favoriteCount > 0
        onImportRequested: importDialog.get().open()
        onExportRequested: exportDialog.get().open()
    }

    BusyIndicator {
        objectName: "myChannelsLoading"
        anchors.centerIn: parent
        visible: screen.loading
        running: visible
        Material.accent: "#7C4DFF"
    }

    ColumnLayout {
        objectName: "myChannelsEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !screen.loading && screen.favoriteCount === 0
        spacing: 12
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "favorite_border"
            font.family: "Material Icons"
            font.pixelSize: 80
            color: "#8A8F98"
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "No favorite channels yet"
            wrapMode: Text.Wrap
            font: VelmoStyles.sectionTitle(18, view.isLight).font
            color: VelmoStyles.sectionTitle(18, view.isLight).color
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Load a playlist and tap the heart icon on any channel to add it to your favorites"
            wrapMode: Text.Wrap
            font: VelmoStyles.bodyText(undefined, view.isLight).font
            color: VelmoStyles.bodyText(undefined, view.isLight).color
        }
    }

    VelmoListView {
        id: list
        objectName: "myChannelsList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 1200)
        visible: !screen.loading && screen.favoriteCount > 0
        topMargin: 8
        bottomMargin: 96 // the round button stays clear of the last row
        spacing: 6
        model: screen.rows
        onDragEnded: {
            if (verticalOvershoot <= -view.pullDistance)
                screen.refresh()
        }

        delegate: Loader {
            id: row
            required property int index
            required property bool isHeader
            required property string title
            required property string detail
            required property bool ungrouped
            required property bool expanded
            required property string logoUrl
            width: ListView.view.width
            sourceComponent: isHeader ? headerRow : channelRow

            Component {
                id: headerRow
                MyChannelsSectionHeader {
                    title: row.title
                    detail: row.detail
                    ungrouped: row.ungrouped
                    expanded: row.expanded
                    isLight: view.isLight
                    onClicked: screen.toggleSection(row.index)
                    onDeleteRequested: screen.requestDeleteGroup(row.index)
                }
            }
            Component {
                id: channelRow
                MyChannelCard {
                    leftPadding: 32 // under its header
                    name: row.title
                    detail: row.detail
                    logoUrl: row.logoUrl
                    isLight: view.isLight
                    onPlayRequested: screen.play(row.index)
                    onMoveRequested: screen.requestMove(row.index)
                    onRemoveRequested: screen.remove(row.index)
                }
            }
        }
    }

    PullToRefreshHint {
        list: list
        pullDistance: view.pullDistance
        topOffset: header.height
    }

    RoundButton {
        objectName: "createGroupButton"
        anchors.right: parent.right
        anchors.bottom: notice.top
        anchors.margins: 24
        width: 56
        height: 56
        highlighted: true
        Material.accent: "#7C4DFF"
        text: "create_new_folder"
        font.family: "Material Icons"
        font.capitalization: Font.MixedCase // Material's capitals would spell out the icon's name
        font.pixelSize: 24
        Accessible.name: "Create New Group"
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Create New Group"
        onClicked: createDialog.get().ask()
    }

    LazyPopup {
        id: versionSheet
        sourceComponent: VersionSheet {
            versions: screen.versions
            minimumShare: 0.3
            maximumShare: 0.9
            onChosen: index => screen.playVersion(index)
        }
    }

    LazyPopup {
        id: moveSheet
        sourceComponent: MoveToGroupSheet {
            choices: screen.moveChoices
            channelName: screen.moveTitle
            onChosen: index => screen.moveTo(index)
        }
    }

    LazyPopup {
        id: createDialog
        sourceComponent: CreateGroupDialog {
            onCreated: text => screen.createGroup(text)
        }
    }

    LazyPopup {
        id: deleteDialog
        sourceComponent: ConfirmDialog {
            property string group
            function ask(group, question) {
                this.group = group
                message = question
                open()
            }
            objectName: "deleteGroupDialog"
            title: "Delete Group"
            confirmText: "Delete"
            destructive: true
            onConfirmed: screen.deleteGroup(group)
        }
    }

    LazyPopup {
        id: exportDialog
        sourceComponent: FileDialog {
            objectName: "exportPlaylistDialog"
            title: "Export as playlist"
            fileMode: FileDialog.SaveFile
            acceptLabel: "Save"
            nameFilters: ["Playlists (*.m3u *.m3u8)", "All files (*)"]
            defaultSuffix: "m3u"
            currentFolder: screen.fileFolder
            selectedFile: screen.exportSuggestion
            onAccepted: screen.exportPlaylist(selectedFile)
        }
    }

    LazyPopup {
        id: importDialog
        sourceComponent: FileDialog {
            objectName: "importPlaylistDialog"
            title: "Import playlist"
            fileMode: FileDialog.OpenFile
            currentFolder: screen.fileFolder
            nameFilters: ["Playlists (*.m3u *.m3u8)", "All files (*)"]
            onAccepted: screen.importPlaylist(selectedFile)
        }
    }

    NoticeBar {
        id: notice
        objectName: "myChannelsNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: screen.notice.text
        actionText: screen.notice.actionLabel
        onActionTriggered: screen.notice.act()
        onDismissed: screen.notice.dismiss()
    }
}
