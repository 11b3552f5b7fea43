import QtQuick
import QtQuick.Controls
import Velmo.Ui

// A button with fully rounded ends filled with the accent gradient; plain grey while disabled.
AbstractButton {
    id: button

    horizontalPadding: 24
    verticalPadding: 12
    font: VelmoStyles.sectionTitle(14).font

    contentItem: Text {
        text: button.text
        font: button.font
        color: "#FFFFFF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: VelmoCard {
        implicitHeight: 44
        decoration: VelmoStyles.pillButton(button.enabled)
        opacity: button.down ? 0.8 : 1
    }
}
