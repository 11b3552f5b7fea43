import QtQuick
import QtQuick.Controls

// "Create New Group": an empty field, focused at once; Create or Enter returns its text.
Dialog {
    id: dialog

    signal created(string text)

    function ask() {
        field.text = ""
        open()
    }

    objectName: "createGroupDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent.width - 48)
    modal: true
    title: "Create New Group"
    onOpened: field.forceActiveFocus()
    onAccepted: created(field.text)

    TextField {
        id: field
        objectName: "groupNameField"
        width: parent.width
        placeholderText: "Group name"
        selectByMouse: true
        onAccepted: dialog.accept()
    }

    footer: DialogButtonBox {
        Button {
            objectName: "createGroupCancel"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "createGroupAccept"
            text: "Create"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
