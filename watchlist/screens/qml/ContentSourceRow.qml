import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One source of a watchlist title: its quality (and size), the name its address carries (or the
// address), tags with the quality and the size, and a forward arrow.
ItemDelegate {
    id: row

    required property int index
    required property string quality
    required property string fileSize
    required property string urlName
    required property string url
    property bool isLight: true

    objectName: "contentSourceRow"
    focusPolicy: Qt.StrongFocus
    Accessible.name: heading.text

    background: Rectangle {
        radius: 12
        color: row.down ? (row.isLight ? "#EDE7F6" : "#2E4747") : row.isLight ? "#F7F7FA" : "#263434"
        border.width: 1
        border.color: row.isLight ? "#E5E7EB" : "#2F3F3F"
    }

    contentItem: RowLayout {
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                id: heading
                Layout.fillWidth: true
                text: row.fileSize.length > 0 ? row.quality + " - " + row.fileSize : row.quality
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "contentSourceName"
                Layout.fillWidth: true
                text: row.urlName.length > 0 ? row.urlName : row.url
                font.pixelSize: 12
                color: row.isLight ? "#6B7280" : "#9CA3AF"
                maximumLineCount: 2
                wrapMode: Text.WrapAnywhere
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 6
                Tag { text: row.quality; tint: "#7C4DFF" }
                Tag { visible: row.fileSize.length > 0; text: row.fileSize; tint: "#2E7D32" }
            }
        }
        Label { text: "arrow_forward_ios"; font.family: "Material Icons"; font.pixelSize: 18; color: "#7C4DFF" }
    }

    component Tag: Label {
        property color tint
        leftPadding: 8
        rightPadding: 8
        topPadding: 2
        bottomPadding: 2
        font.pixelSize: 11
        font.bold: true
        color: tint
        background: Rectangle { radius: 6; color: Qt.rgba(parent.tint.r, parent.tint.g, parent.tint.b, 0.15) }
    }
}
