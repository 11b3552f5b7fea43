import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// The two steps of adding a playlist: the address (or code, or user name and password), then a
// name. Enter in a field does what the right-hand button does.
GlassCard {
    id: card

    required property VelmoHomeScreen controller
    readonly property bool nameStep: controller.addStep === 1

    objectName: "addPlaylistCard"
    implicitHeight: steps.implicitHeight + 48

    // The field of the step on show takes the focus when the card opens or the step changes.
    function focusField() {
        if (!controller.addCardOpen)
            return
        if (nameStep)
            nameField.focusInput()
        else
            urlField.focusInput()
    }
    Component.onCompleted: Qt.callLater(card.focusField)
    Connections {
        target: card.controller
        function onAddCardOpenChanged() { Qt.callLater(card.focusField) }
        function onAddStepChanged() { Qt.callLater(card.focusField) }
    }

    ColumnLayout {
        id: steps
        x: 24
        y: 24
        width: card.width - 48
        spacing: 16

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(urlStep.implicitHeight, nameStepColumn.implicitHeight)

            ColumnLayout {
                id: urlStep
                objectName: "urlStep"
                width: parent.width
                spacing: 8
                opacity: card.nameStep ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250 } }

                Label {
                    text: "Paste playlist URL"
                    font: VelmoStyles.sectionTitle(18, card.isLight).font
                    color: VelmoStyles.sectionTitle(18, card.isLight).color
                }
                Label {
                    Layout.fillWidth: true
                    text: "We accept M3U from your personal playlist only. We will format it for you."
                    wrapMode: Text.Wrap
                    font: VelmoStyles.bodyText(undefined, card.isLight).font
                    color: VelmoStyles.bodyText(undefined, card.isLight).color
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    LabeledField {
                        id: urlField
                        objectName: "urlField"
                        Layout.fillWidth: true
                        label: "Playlist URL"
                        hint: card.controller.urlHint
                        icon: "link"
                        error: card.controller.inputError
                        text: card.controller.urlText
                        onEdited: value => card.controller.urlText = value
                        onSubmitted: card.controller._handlePlaylistFlowNext()
                    }
                    // A playlist file on this computer instead of an address.
                    Button {
                        objectName: "openFileButton"
                        Layout.alignment: Qt.AlignTop
                        text: "Open file…"
                        flat: true
                        focusPolicy: Qt.StrongFocus
                        onClicked: fileDialog.open()
                    }
                }
            }

            ColumnLayout {
                id: nameStepColumn
                objectName: "nameStep"
                width: parent.width
                spacing: 8
                opacity: card.nameStep ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250 } }

                Label {
                    text: "Name it"
                    font: VelmoStyles.sectionTitle(18, card.isLight).font
                    color: VelmoStyles.sectionTitle(18, card.isLight).color
                }
                Label {
                    Layout.fillWidth: true
                    text: "Give this playlist a friendly name so it is easy to find later."
                    wrapMode: Text.Wrap
                    font: VelmoStyles.bodyText(undefined, card.isLight).font
                    color: VelmoStyles.bodyText(undefined, card.isLight).color
                }
                LabeledField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Playlist name"
                    hint: "Keep it short and recognizable"
                    icon: "label"
                    text: card.controller.nameText
                    onEdited: value => card.controller.nameText = value
                    onSubmitted: card.controller._handlePlaylistFlowNext()
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12
            Button {
                objectName: "addFlowBack"
                text: card.nameStep ? "Back" : "Cancel"
                flat: true
                focusPolicy: Qt.StrongFocus
                onClicked: card.controller._handlePlaylistFlowBack()
            }
            PillButton {
                objectName: "addFlowNext"
                text: card.nameStep ? "Save & Open" : "Next"
                enabled: !card.controller.submitting
                focusPolicy: Qt.StrongFocus
                onClicked: card.controller._handlePlaylistFlowNext()
            }
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "playlistFileDialog"
        title: "Open a playlist file"
        nameFilters: ["Playlists (*.m3u *.m3u8)", "All files (*)"]
        currentFolder: card.controller.playlistFileFolder
        onAccepted: card.controller.chooseLocalFile(selectedFile)
    }
}
