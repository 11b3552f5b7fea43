import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// A live channel's programmes for today and tomorrow from the guide, in a sheet from the bottom;
// the programme on now is marked.
Drawer {
    id: sheet

    required property VelmoPlaylistScreen controller

    objectName: "scheduleSheet"
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    parent: Overlay.overlay
    height: parent ? parent.height * 0.6 : 0
    onOpened: list.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label { text: "schedule"; font.family: "Material Icons"; font.pixelSize: 24; color: "#1F51FF" }
            Label {
                objectName: "scheduleTitle"
                Layout.fillWidth: true
                text: sheet.controller.scheduleTitle
                elide: Text.ElideRight
                font: VelmoStyles.sectionTitle(18).font
            }
            IconButton { glyph: "close"; tip: "Close"; onClicked: sheet.close() }
        }

        VelmoListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            model: sheet.controller.schedule
            section.property: "day"
            section.delegate: Label {
                required property string section
                topPadding: 8
                text: section
                font.bold: true
                color: "#8A8F98"
            }
            delegate: ItemDelegate {
                required property var modelData
                objectName: "scheduleRow"
                width: ListView.view.width
                focusPolicy: Qt.StrongFocus
                highlighted: modelData.onNow
                contentItem: RowLayout {
                    spacing: 12
                    Label { text: modelData.time; font.family: "monospace"; color: "#8A8F98" }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.title
                        elide: Text.ElideRight
                        font.bold: modelData.onNow
                    }
                    Label { visible: modelData.onNow; text: "On now"; color: "#1F51FF" }
                }
            }
        }
    }
}
