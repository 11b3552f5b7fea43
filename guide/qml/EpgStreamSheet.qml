import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// The streams of one programme in a sheet from the bottom: the title, the channel, and a row per
// stream. A row without an address cannot be chosen; choosing one closes the sheet. Its handle
// drags it between 30 % and 85 % of the window.
Drawer {
    id: sheet

    property int row: -1
    property string programmeTitle
    property string channelName
    property var streams: []
    property real draggedHeight: -1
    property bool isLight: true
    signal streamChosen(int row, int stream)

    function show(row, title, tvgName, streams) {
        sheet.row = row
        programmeTitle = title
        channelName = tvgName
        sheet.streams = streams
        open()
    }

    objectName: "epgStreamSheet"
    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: !parent ? 0 : draggedHeight >= 0 ? draggedHeight : parent.height * 0.5
    onAboutToShow: draggedHeight = -1
    background: Rectangle {
        radius: 16
        color: sheet.isLight ? "#FEFEFE" : "#313A44"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 5
            radius: 3
            color: "#8A8F98"
            DragHandler {
                target: null
                xAxis.enabled: false
                property real startHeight: 0
                onActiveChanged: if (active) startHeight = sheet.height
                onTranslationChanged: {
                    const window = sheet.parent.height
                    sheet.draggedHeight = Math.max(window * 0.3, Math.min(window * 0.85, startHeight - translation.y))
                }
            }
        }
        Label {
            objectName: "epgStreamSheetTitle"
            Layout.fillWidth: true
            text: sheet.programmeTitle
            wrapMode: Text.Wrap
            font: VelmoStyles.sectionTitle(18, sheet.isLight).font
            color: VelmoStyles.sectionTitle(18, sheet.isLight).color
        }
        Label {
            objectName: "epgStreamSheetChannel"
            Layout.fillWidth: true
            text: sheet.channelName
            color: sheet.isLight ? "#5F6B73" : "#B0BEC5"
        }
        VelmoListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: sheet.streams
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "epgStreamRow"
                width: ListView.view.width
                enabled: modelData.playable
                opacity: enabled ? 1 : 0.4
                focusPolicy: Qt.StrongFocus
                onClicked: {
                    sheet.close()
                    sheet.streamChosen(sheet.row, index)
                }
                contentItem: RowLayout {
                    spacing: 12
                    Label { text: "play_circle"; font.family: "Material Icons"; font.pixelSize: 24; color: "#7C4DFF" }
                    Label { Layout.fillWidth: true; text: modelData.label; elide: Text.ElideRight }
                }
            }
        }
    }
}
