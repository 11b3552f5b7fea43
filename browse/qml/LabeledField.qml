import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A text field with a leading icon, its label above, and a hint line under it that an error
// replaces.
ColumnLayout {
    id: field

    property string label
    property string hint
    property string icon
    property string error
    property alias text: input.text
    signal edited(string value)
    signal submitted()

    function focusInput() {
        input.forceActiveFocus()
    }

    spacing: 4

    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        placeholderText: field.label
        leftPadding: 44
        selectByMouse: true
        onTextEdited: field.edited(text)
        onAccepted: field.submitted()
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: field.icon
            font.family: "Material Icons"
            font.pixelSize: 20
            color: input.activeFocus ? "#1F51FF" : "#8A8F98"
        }
    }
    Label {
        objectName: field.objectName + "Hint"
        Layout.fillWidth: true
        text: field.error.length > 0 ? field.error : field.hint
        color: field.error.length > 0 ? "#D32F2F" : "#8A8F98"
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
