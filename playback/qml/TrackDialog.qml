import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Picks one track: a radio row per entry of `tracks` (maps with id, label and an optional detail
// line), selected where the id is `currentId`. Choosing a row closes the dialog; "Close" keeps
// the current track.
Dialog {
    id: dialog

    property string heading
    property string glyph
    property string emptyText
    property var tracks: []
    property string currentId

    signal chosen(string id)

    function choose(id) {
        close()
        chosen(id)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent.width - 48)
    modal: true
    Material.accent: "#7C4DFF"
    onOpened: list.forceActiveFocus()

    header: Item {
        implicitHeight: titleRow.implicitHeight + 40
        RowLayout {
            id: titleRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.bottomMargin: 8
            spacing: 12
            Label {
                text: dialog.glyph
                font.family: "Material Icons"
                font.pixelSize: 24
                color: "#7C4DFF"
            }
            Label {
                Layout.fillWidth: true
                text: dialog.heading
                font.pixelSize: 20
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "noTracksText"
            visible: dialog.tracks.length === 0
            text: dialog.emptyText
        }

        ListView {
            id: list
            objectName: "trackList"
            visible: dialog.tracks.length > 0
            Layout.fillWidth: true
            implicitHeight: Math.min(contentHeight, dialog.parent ? dialog.parent.height * 0.5 : contentHeight)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.tracks
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row

                required property var modelData

                objectName: "trackRow"
                width: ListView.view.width
                text: modelData.label
                focusPolicy: Qt.StrongFocus
                onClicked: dialog.choose(modelData.id)

                contentItem: RowLayout {
                    spacing: 8
                    RadioButton {
                        objectName: "trackRadio"
                        padding: 0
                        // Shows the selection only; choosing goes through the row.
                        checkable: false
                        checked: row.modelData.id === dialog.currentId
                        focusPolicy: Qt.NoFocus
                        onClicked: dialog.choose(row.modelData.id)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: row.text
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "trackDetail"
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: row.modelData.detail
                            color: "#8A8F98"
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "trackDialogClose"
            text: "Close"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
