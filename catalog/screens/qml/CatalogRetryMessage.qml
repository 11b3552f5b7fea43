import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// A message in place of a catalog grid, with "Retry" under it.
ColumnLayout {
    id: message

    property string text
    property bool isLight: true

    signal retryClicked()

    spacing: 12
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: message.text
        font: VelmoStyles.bodyText(undefined, message.isLight).font
        color: VelmoStyles.bodyText(undefined, message.isLight).color
    }
    Button {
        Layout.alignment: Qt.AlignHCenter
        text: "Retry"
        font.capitalization: Font.MixedCase
        onClicked: message.retryClicked()
    }
}
