import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// "Move to Group": "Ungrouped" and every group, the current one bold with a check mark. Choosing
// one closes the sheet with it; closing it otherwise changes nothing.
Drawer {
    id: sheet

    property var choices: []
    property string channelName
    signal chosen(int index)

    objectName: "moveToGroupSheet"
    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? Math.min(parent.height * 0.7, column.implicitHeight + 32) : 0
    onOpened: list.forceActiveFocus()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Label { text: "Move to Group"; font: VelmoStyles.sectionTitle(18).font }
        Label {
            Layout.fillWidth: true
            text: sheet.channelName
            elide: Text.ElideRight
            color: "#8A8F98"
        }
        VelmoListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            model: sheet.choices
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "moveChoice"
                width: ListView.view.width
                focusPolicy: Qt.StrongFocus
                text: modelData.label
                font.bold: modelData.current
                onClicked: { sheet.close(); sheet.chosen(index) }
                Label {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: modelData.current
                    text: "check"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: "#7C4DFF"
                }
            }
        }
    }
}
