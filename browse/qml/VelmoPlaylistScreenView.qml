import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// The channel browser of one playlist: title bar with refresh, hero heading, search field, group
// filter bar, the body the controller chooses (overview, currently watching, cards or a live
// group) and, while downloads are queued, a floating button to the download queue.
Page {
    id: page

    property string playlistInput
    required property BrowseServices services
    readonly property alias controller: screen
    readonly property bool isLight: Material.theme !== Material.Dark

    objectName: "playlistScreen"
    focus: true
    background: Rectangle { color: page.isLight ? "#FEFEFE" : "#213333" }
    Keys.onEscapePressed: StackView.view.pop()

    VelmoPlaylistScreen {
        id: screen
        objectName: "playlistScreenController"
        services: page.services
        onPlayRequested: (title, logoUrl, url, guideChannelId) => page.Window.window.openPlayer(
            { title: title, url: url, logoUrl: logoUrl, guideChannelId: guideChannelId })
        onVersionPickerRequested: versionPicker.get().open()
        onScheduleRequested: schedule.get().open()
        onDownloadQueueRequested: page.Window.window.openDownloadQueue()
        onSeasonDownloadRequested: question => seasonDialog.get().ask(question)
    }
    Component.onCompleted: screen.open(playlistInput)

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            IconButton {
                objectName: "pageBack"
                glyph: "arrow_back"
                tip: "Back"
                onClicked: page.StackView.view.pop()
            }
            Label {
                text: "live_tv"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: "#FFFFFF"
            }
            Label {
                Layout.fillWidth: true
                text: "Channel Browser"
                font: VelmoStyles.sectionTitle(18).font
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "refreshButton"
                glyph: "refresh"
                tip: "Refresh"
                enabled: !screen.loading
                onClicked: screen.refresh()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        PlaylistHeroHeading {
            Layout.fillWidth: true
            visible: screen.heroVisible
            isLight: page.isLight
            itemCount: screen.itemCount
            onDismissed: screen.dismissHero()
        }

        TextField {
            id: search
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: "Search channels or groups"
            leftPadding: 40
            rightPadding: 40
            selectByMouse: true
            onTextChanged: screen._onSearchChanged(text)
            Label {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "search"
                font.family: "Material Icons"
                font.pixelSize: 20
                color: "#8A8F98"
            }
            IconButton {
                objectName: "clearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text.length > 0
                glyph: "close"
                iconSize: 18
                tip: "Clear"
                onClicked: search.clear()
            }
        }

        GroupFilterBar {
            Layout.fillWidth: true
            visible: screen.filterBarVisible
            pills: screen.groupPills
            onGroupChosen: group => screen._onGroupSelected(group)
            onMoviesChosen: page.Window.window.openCatalogHome("Movies")
            onSeriesChosen: page.Window.window.openCatalogHome("Series")
        }

        PlaylistBody {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: screen
            isLight: page.isLight
            endMargin: queueButton.visible ? queueButton.height + 2 * queueButton.anchors.margins : 0
        }
    }

    LazyPopup {
        id: versionPicker
        sourceComponent: VersionSheet {
            versions: screen.versions
            canDownload: true
            onChosen: index => screen.playVersion(index)
            onDownloadChosen: index => screen.downloadVersion(index)
        }
    }

    LazyPopup {
        id: schedule
        sourceComponent: ScheduleSheet { controller: screen }
    }

    LazyPopup {
        id: seasonDialog
        sourceComponent: ConfirmDialog {
            function ask(question) {
                message = question
                open()
            }
            objectName: "seasonDownloadDialog"
            title: "Download Season"
            confirmText: "Add to Queue"
            onConfirmed: screen.confirmSeasonDownload()
        }
    }

    DownloadQueueButton {
        id: queueButton
        anchors.right: parent.right
        anchors.bottom: notice.top
        anchors.margins: 16
        visible: screen.hasDownloads
        activeDownloads: screen.activeDownloads
        label: screen.downloadQueueLabel
        onClicked: screen.showDownloadQueue()
    }

    NoticeBar {
        id: notice
        objectName: "playlistNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: screen.notice.text
        actionText: screen.notice.actionLabel
        onDismissed: screen.notice.dismiss()
        onActionTriggered: screen.notice.act()
    }
}
