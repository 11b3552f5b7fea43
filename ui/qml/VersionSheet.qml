import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// The versions of one title in a sheet from the bottom: half the window for a few, 70 % for six
// or more; its handle drags it between the shares given. Every opening starts at the usual height
// again: a drag lasts until the sheet closes. Each row of `versions` is {quality, title,
// fileName}; choosing one closes the sheet first.
Drawer {
    id: sheet

    property var versions: []
    readonly property int count: versions.length
    // The rows' download button; without it a row only plays.
    property bool canDownload: false
    property real minimumShare: 0.4
    property real maximumShare: 0.95
    // Where the handle has dragged the sheet to since it opened; negative: not dragged. The drag
    // writes this rather than `height`, which would lose its binding for good.
    property real draggedHeight: -1

    signal chosen(int index)
    signal downloadChosen(int index)

    objectName: "versionPicker"
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    parent: Overlay.overlay
    height: !parent ? 0 : draggedHeight >= 0 ? draggedHeight : parent.height * (count >= 6 ? 0.7 : 0.5)
    onAboutToShow: draggedHeight = -1
    onOpened: list.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Rectangle {
            objectName: "versionPickerHandle"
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
                    sheet.draggedHeight = Math.max(window * sheet.minimumShare,
                                                   Math.min(window * sheet.maximumShare, startHeight - translation.y))
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label { text: "collections"; font.family: "Material Icons"; font.pixelSize: 24; color: "#1F51FF" }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label { text: "Select version"; font: VelmoStyles.sectionTitle(18).font }
                Label { text: sheet.count + " versions available"; color: "#8A8F98" }
            }
            Item { Layout.fillWidth: true }
            IconButton { glyph: "close"; tip: "Close"; onClicked: sheet.close() }
        }

        VelmoListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: sheet.versions
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "versionRow"
                width: ListView.view.width
                focusPolicy: Qt.StrongFocus
                onClicked: { sheet.close(); sheet.chosen(index) }
                contentItem: RowLayout {
                    spacing: 12
                    CountBadge { implicitHeight: 40; radius: 20; text: modelData.quality }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label { text: modelData.title; font.bold: true }
                        Label {
                            Layout.fillWidth: true
                            text: modelData.fileName
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: "#8A8F98"
                        }
                    }
                    IconButton {
                        visible: sheet.canDownload
                        glyph: "download"
                        tip: "Download"
                        onClicked: { sheet.close(); sheet.downloadChosen(index) }
                    }
                }
            }
        }
    }
}
