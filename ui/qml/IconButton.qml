import QtQuick
import QtQuick.Controls

// A round tool button showing one Material icon, with its tooltip; reachable by keyboard.
ToolButton {
    id: button

    property string glyph
    property string tip
    property int iconSize: 22

    text: glyph
    font.family: "Material Icons"
    font.capitalization: Font.MixedCase
    font.pixelSize: iconSize
    focusPolicy: Qt.StrongFocus
    Accessible.name: tip
    ToolTip.visible: tip.length > 0 && (hovered || visualFocus)
    ToolTip.text: tip
    ToolTip.delay: 500
}
