import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// One source of a title: its quality badge, its shown name on one line with its size under it,
// and a play icon.
ItemDelegate {
    id: row

    required property int index
    required property string quality
    required property string label
    required property string fileSize
    property bool isLight: true

    objectName: "playFromPlaylistSource"
    focusPolicy: Qt.StrongFocus
    contentItem: RowLayout {
        spacing: 12
        CountBadge { implicitHeight: 32; radius: 8; text: row.quality }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.label
                font.bold: true
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Label {
                visible: row.fileSize.length > 0
                text: row.fileSize
                font.pixelSize: 12
                color: row.isLight ? "#6B7280" : "#9CA3AF"
            }
        }
        Label { text: "play_circle"; font.family: "Material Icons"; font.pixelSize: 28; color: "#7C4DFF" }
    }
}
