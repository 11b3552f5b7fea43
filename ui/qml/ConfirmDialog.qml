import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A question with "Cancel" and one confirming button (red when it destroys something); Escape
// cancels.
Dialog {
    id: dialog

    property string message
    property string confirmText
    property bool destructive: false
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent.width - 48)
    modal: true
    onAccepted: confirmed()

    Label {
        width: parent.width
        text: dialog.message
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmAccept"
            text: dialog.confirmText
            flat: true
            Material.foreground: dialog.destructive ? "#E53935" : dialog.Material.accent // as the button box colours them
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
