import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Rename Playlist": the current name to edit; Save or Enter returns the text.
Dialog {
    id: dialog

    property string url
    signal renamed(string url, string newName)

    function ask(url, name) {
        dialog.url = url
        field.text = name
        open()
    }

    objectName: "renameDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent.width - 48)
    modal: true
    title: "Rename Playlist"
    onOpened: { field.forceActiveFocus(); field.selectAll() }
    onAccepted: renamed(url, field.text)

    TextField {
        id: field
        objectName: "renameField"
        width: parent.width
        selectByMouse: true
        onAccepted: dialog.accept()
    }

    footer: DialogButtonBox {
        Button {
            objectName: "renameCancel"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "renameSave"
            text: "Save"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
