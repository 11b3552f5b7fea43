import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Downloads

// The offline library: the finished downloads, newest first. A tap plays one; its delete button
// asks first. Pulling the list down reads the library again.
Rectangle {
    id: view

    property string title
    property bool darkMode: false
    required property DownloadServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: screen
    // How far the list must be pulled past its top to reload it.
    readonly property real pullDistance: 72

    objectName: "offlineScreen"
    color: darkMode ? "#213333" : "#FEFEFE"

    VelmoOfflineScreen {
        id: screen
        objectName: "offlineScreenController"
        services: view.services
        onPlayRequested: (title, logoUrl, url) => view.Window.window.openPlayer(
            { title: title, url: url, logoUrl: logoUrl })
    }

    OfflineTitleBar {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        isLight: view.isLight
    }

    ColumnLayout {
        objectName: "offlineLoading"
        anchors.centerIn: parent
        visible: screen.loading
        spacing: 16
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
            Material.accent: "#7C4DFF"
        }
        Label {
            text: "Loading offline library..."
            font: VelmoStyles.bodyText(undefined, view.isLight).font
            color: VelmoStyles.bodyText(undefined, view.isLight).color
        }
    }

    OfflineEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !screen.loading && screen.count === 0
        isLight: view.isLight
    }

    VelmoListView {
        id: list
        objectName: "offlineList"
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 1200)
        visible: !screen.loading && screen.count > 0
        topMargin: 8
        bottomMargin: 24
        spacing: 12
        model: screen.items
        // A pull past the top reloads once the finger (or mouse) lets go.
        onDragEnded: {
            if (verticalOvershoot <= -view.pullDistance)
                screen.refresh()
        }

        delegate: OfflineItemCard {
            // The model's roles fill the card's own properties.
            required property int index
            required name
            required logoUrl
            required filePath
            width: ListView.view.width
            isLight: view.isLight
            onPlayRequested: screen.play(index)
            onDeleteRequested: deleteDialog.get().ask(filePath, name)
        }
    }

    // Shows how far the list is pulled; turns accent once letting go reloads.
    Label {
        objectName: "offlinePullIndicator"
        anchors.horizontalCenter: list.horizontalCenter
        y: titleBar.height + Math.min(-list.verticalOvershoot, view.pullDistance) / 2 - height / 2
        visible: list.visible && list.verticalOvershoot < 0
        opacity: Math.min(1, -list.verticalOvershoot / view.pullDistance)
        rotation: 360 * opacity
        text: "refresh"
        font.family: "Material Icons"
        font.pixelSize: 28
        color: -list.verticalOvershoot >= view.pullDistance ? "#7C4DFF" : "#8A8F98"
    }

    LazyPopup {
        id: deleteDialog
        sourceComponent: ConfirmDialog {
            property string filePath
            function ask(filePath, name) {
                this.filePath = filePath
                message = "Remove \"" + name + "\" from offline storage?"
                open()
            }
            objectName: "deleteOfflineDialog"
            title: "Delete offline item?"
            confirmText: "Delete"
            onConfirmed: screen.deleteItem(filePath)
        }
    }

    NoticeBar {
        objectName: "offlineNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: screen.notice.text
        onDismissed: screen.notice.dismiss()
    }
}
