import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// The header of one section: its folder (crossed out for "Ungrouped"), the group's name, the
// channel count and the arrow; a group's header also has its delete button. A tap opens or
// closes the section.
ItemDelegate {
    id: header

    property string title
    property string detail
    property bool ungrouped: false
    property bool expanded: false
    property bool isLight: true
    signal deleteRequested()

    objectName: "myChannelsSectionHeader"
    focusPolicy: Qt.StrongFocus
    Accessible.name: title
    implicitHeight: 64
    background: Rectangle {
        radius: 14
        color: header.visualFocus ? "#227C4DFF" : header.isLight ? "#F2F3F7" : "#313A44"
    }

    contentItem: RowLayout {
        spacing: 12
        Label {
            text: header.ungrouped ? "folder_off" : "folder"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#7C4DFF"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: header.title
                elide: Text.ElideRight
                font.bold: true
                color: header.isLight ? "#17262A" : "#FFFFFF"
            }
            Label {
                text: header.detail
                color: "#8A8F98"
            }
        }
        IconButton {
            objectName: "deleteGroupButton"
            visible: !header.ungrouped
            glyph: "delete_outline"
            tip: "Delete group"
            onClicked: header.deleteRequested()
        }
        Label {
            text: header.expanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#8A8F98"
        }
    }
}
