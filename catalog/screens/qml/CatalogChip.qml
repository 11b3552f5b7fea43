import QtQuick
import QtQuick.Controls
import Velmo.Ui

// A chip of the catalog's filter strips: a choice (filled while selected) or an action (outlined).
AbstractButton {
    id: chip

    property bool selected: false
    property bool isLight: true

    horizontalPadding: 14
    verticalPadding: 8
    font: VelmoStyles.bodyText(undefined, isLight).font

    contentItem: Text {
        text: chip.text
        font: chip.font
        color: chip.selected ? "#FFFFFF" : chip.isLight ? "#17262A" : "#FFFFFF"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: 36
        radius: height / 2
        color: chip.selected ? "#7C4DFF" : chip.down ? (chip.isLight ? "#EDE7F6" : "#2E4747") : "transparent"
        border.width: chip.selected ? 0 : 1
        border.color: chip.isLight ? "#C9CCD1" : "#4B6363"
    }
}
