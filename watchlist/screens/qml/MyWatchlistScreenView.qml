import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog
import Velmo.WatchlistScreens

// The drawer's "My Watchlist": the heading, the type chips, and this device's watchlist as cards.
// A tap finds the title in the user's own playlist (the content sources sheet) or shows where it
// streams; a long press shows where it streams; the bookmark takes it off the watchlist.
Rectangle {
    id: view

    property string title: "My Watchlist"
    property bool darkMode: Material.theme === Material.Dark
    required property BrowseServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: screen
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"

    objectName: "myWatchlistScreen"
    color: isLight ? "#FEFEFE" : "#213333"
    focus: true

    MyWatchlistScreen {
        id: screen
        services: view.services
        onContentSourcesRequested: (sheet) => sourcesSheet.createObject(view, { controller: sheet,
                                                                             darkMode: view.darkMode }).open()
        onAvailabilityRequested: (title, tmdbId, type) => view.Window.window.openAvailability(title, tmdbId, type, true)
    }
    Component {
        id: sourcesSheet
        ContentSourcesSheetView {}
    }

    ColumnLayout {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        Label {
            objectName: "myWatchlistHeading"
            Layout.alignment: Qt.AlignHCenter
            text: "My Watchlist"
            font.pixelSize: 24
            font.weight: Font.Bold
            color: view.isLight ? "#17262A" : "#FFFFFF"
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: screen.typeChoices
                delegate: CatalogChip {
                    required property var modelData
                    objectName: "myWatchlistChip_" + modelData.value
                    text: modelData.label
                    selected: screen.typeFilter === modelData.value
                    isLight: view.isLight
                    onClicked: screen.changeType(modelData.value)
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    Item {
        anchors.top: top.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: notice.top

        // In this order: loading with nothing yet, a failed read, an empty list, the cards.
        readonly property bool showsLoading: screen.loading && screen.items.count === 0
        readonly property bool showsError: !showsLoading && screen.hasError
        readonly property bool showsEmpty: !showsLoading && !showsError && screen.items.count === 0

        BusyIndicator {
            objectName: "myWatchlistLoading"
            anchors.centerIn: parent
            visible: parent.showsLoading
            running: visible
            Material.accent: "#7C4DFF"
        }

        ColumnLayout {
            objectName: "myWatchlistError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            visible: parent.showsError
            spacing: 8
            Label { Layout.alignment: Qt.AlignHCenter; text: "error_outline"; font.family: "Material Icons"; font.pixelSize: 48; color: "#E53935" }
            Label { Layout.alignment: Qt.AlignHCenter; text: "Error loading watchlist"; font.bold: true; font.pixelSize: 18 }
            Label {
                Layout.fillWidth: true
                text: screen.errorMessage
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: view.subtleText
            }
            Button {
                objectName: "myWatchlistRetry"
                Layout.alignment: Qt.AlignHCenter
                text: "Retry"
                font.capitalization: Font.MixedCase
                onClicked: screen.retry()
            }
        }

        ColumnLayout {
            objectName: "myWatchlistEmpty"
            anchors.centerIn: parent
            visible: parent.showsEmpty
            spacing: 8
            Label { Layout.alignment: Qt.AlignHCenter; text: "bookmark_border"; font.family: "Material Icons"; font.pixelSize: 64; color: view.subtleText }
            Label { Layout.alignment: Qt.AlignHCenter; text: "Your watchlist is empty"; font.bold: true; font.pixelSize: 18 }
            Label { Layout.alignment: Qt.AlignHCenter; text: "Add titles from the Watchlist screen"; color: view.subtleText }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !parent.showsLoading && !parent.showsError && !parent.showsEmpty
            spacing: 8

            RowLayout {
                objectName: "myWatchlistSyncing"
                Layout.alignment: Qt.AlignHCenter
                visible: screen.syncing
                spacing: 8
                BusyIndicator {
                    implicitWidth: 20
                    implicitHeight: 20
                    running: parent.visible
                    Material.accent: "#7C4DFF"
                }
                Label { text: "Syncing with server..."; color: view.subtleText }
            }

            VelmoListView {
                objectName: "myWatchlistItems"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 8
                model: screen.items
                delegate: MyWatchlistItemCard {
                    width: ListView.view.width
                    isLight: view.isLight
                    contentSyncEnabled: screen.isContentSyncEnabled
                    onClicked: screen.tapItem(index)
                    onLongPressed: screen.longPressItem(index)
                    onRemoveClicked: screen.removeItem(index)
                }
            }
        }
    }

    NoticeBar {
        id: notice
        objectName: "myWatchlistNotice"
        color: "#2E7D32"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: screen.notice.text
        onDismissed: screen.notice.dismiss()
    }
}
