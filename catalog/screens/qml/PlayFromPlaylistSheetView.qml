import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Catalog

// A catalog title played from the user's own playlist, in a sheet from the bottom: 60 % of the
// window at first, its handle drags it between 30 % and 90 %. While the playlist loads a spinner
// turns; then either a message, the sources of the title, or its episodes season by season. A row
// (or the only match) closes the sheet and opens the player on the root stack. The sheet goes
// away for good once closed.
Drawer {
    id: sheet

    required property PlayFromPlaylistSheet controller
    property bool darkMode: false
    readonly property bool isLight: !darkMode
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"
    // Where the handle has dragged the sheet to; negative: not dragged (see VersionSheet).
    property real draggedHeight: -1

    objectName: "playFromPlaylistSheet"
    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: !parent ? 0 : draggedHeight >= 0 ? draggedHeight : parent.height * 0.6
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
        spacing: 8

        Rectangle {
            objectName: "playFromPlaylistHandle"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 5
            radius: 3
            color: "#8A8F98"
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startHeight: 0
                onActiveChanged: if (active) startHeight = sheet.height
                onTranslationChanged: {
                    const window = sheet.parent.height
                    sheet.draggedHeight = Math.max(window * 0.3, Math.min(window * 0.9, startHeight - translation.y))
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label {
                objectName: "playFromPlaylistTitle"
                Layout.fillWidth: true
                text: sheet.controller.title
                font: VelmoStyles.sectionTitle(18).font
                elide: Text.ElideRight
            }
            Label {
                objectName: "playFromPlaylistCount"
                visible: text.length > 0
                text: sheet.controller.countText
                color: sheet.subtleText
            }
            IconButton { glyph: "close"; tip: "Close"; onClicked: sheet.close() }
        }

        SeasonStrip {
            Layout.fillWidth: true
            visible: sheet.controller.showsSeasonStrip
            seasons: sheet.controller.seasons
            selectedIndex: sheet.controller.selectedSeasonIndex
            isLight: sheet.isLight
            onChosen: (season) => sheet.controller.selectSeason(season)
        }

        Label {
            objectName: "playFromPlaylistSeasonLine"
            visible: sheet.controller.seasonView
            text: sheet.controller.seasonLine
            font.bold: true
            color: sheet.subtleText
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "playFromPlaylistLoading"
                anchors.centerIn: parent
                visible: sheet.controller.loading
                running: visible
                Material.accent: "#7C4DFF"
            }

            Label {
                objectName: "playFromPlaylistMessage"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 480)
                visible: text.length > 0
                text: sheet.controller.message
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: sheet.subtleText
            }

            VelmoListView {
                id: list
                objectName: "playFromPlaylistRows"
                anchors.fill: parent
                clip: true
                spacing: 4
                model: sheet.controller.rows
                delegate: sheet.controller.seasonView ? episodeRow : sourceRow
            }
        }
    }

    Component {
        id: sourceRow
        PlaylistSourceRow {
            width: ListView.view.width
            isLight: sheet.isLight
            onClicked: sheet.controller.play(index)
        }
    }
    Component {
        id: episodeRow
        PlaylistEpisodeRow {
            width: ListView.view.width
            onClicked: sheet.controller.play(index)
        }
    }
}
