import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.WatchlistScreens

// A watchlist title looked for in the user's own playlist, in a sheet from the bottom of at most
// 70 % of the window: the title, "Available Sources" and a close button; a spinner while the
// playlist loads, then the error, the sources or a word that there are none. A source (or the only
// match) closes the sheet and opens the player on the root stack. The sheet goes away for good
// once closed.
Drawer {
    id: sheet

    required property ContentSourcesSheet controller
    property bool darkMode: false
    readonly property bool isLight: !darkMode
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"
    readonly property real bodyHeight: list.count > 0 ? list.contentHeight : 180

    objectName: "contentSourcesSheet"
    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: !parent ? 0 : Math.min(parent.height * 0.7, header.implicitHeight + bodyHeight + 48)
    Material.theme: darkMode ? Material.Dark : Material.Light
    background: Rectangle {
        color: sheet.isLight ? "#FFFFFF" : "#1E2A2A"
        radius: 16
        // Only the top corners are round: the lower half is covered square.
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
    }
    // The view goes first: the controller it binds to is deleted once it has closed.
    onClosed: { sheet.destroy(); controller.close() }

    Connections {
        target: sheet.controller
        function onPlayRequested(title, logoUrl, url) {
            const window = content.Window.window
            sheet.close()
            window.openPlayer({ title: title, url: url, logoUrl: logoUrl })
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            id: header
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "contentSourcesTitle"
                    Layout.fillWidth: true
                    text: sheet.controller.title
                    font.pixelSize: 18
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Label { text: "Available Sources"; color: sheet.subtleText }
            }
            IconButton {
                objectName: "contentSourcesClose"
                glyph: "close"
                tip: "Close"
                onClicked: sheet.close()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "contentSourcesLoading"
                anchors.centerIn: parent
                visible: sheet.controller.loading
                running: visible
                Material.accent: "#7C4DFF"
            }

            ColumnLayout {
                objectName: "contentSourcesError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 480)
                visible: !sheet.controller.loading && sheet.controller.errorMessage.length > 0
                spacing: 8
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "error_outline"
                    font.family: "Material Icons"
                    font.pixelSize: 40
                    color: "#E53935"
                }
                Label {
                    objectName: "contentSourcesErrorText"
                    Layout.fillWidth: true
                    text: sheet.controller.errorMessage
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            ColumnLayout {
                objectName: "contentSourcesNone"
                anchors.centerIn: parent
                visible: !sheet.controller.loading && sheet.controller.errorMessage.length === 0 && list.count === 0
                spacing: 4
                Label { Layout.alignment: Qt.AlignHCenter; text: "No sources available"; font.bold: true }
                Label { Layout.alignment: Qt.AlignHCenter; text: "Check back later for updates"; color: sheet.subtleText }
            }

            VelmoListView {
                id: list
                objectName: "contentSourcesRows"
                anchors.fill: parent
                clip: true
                spacing: 8
                model: sheet.controller.rows
                delegate: ContentSourceRow {
                    width: ListView.view.width
                    isLight: sheet.isLight
                    onClicked: sheet.controller.openSource(index)
                }
            }
        }
    }

    NoticeBar {
        objectName: "contentSourcesNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: sheet.controller.notice.text
        onDismissed: sheet.controller.notice.dismiss()
    }
}
