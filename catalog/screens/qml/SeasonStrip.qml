import QtQuick
import QtQuick.Controls
import Velmo.Ui

// The seasons as a row of chips, the selected one filled. It opens scrolled 70 pixels per season
// before the selected one.
VelmoListView {
    id: strip

    property var seasons: []
    property int selectedIndex: -1
    property bool isLight: true
    signal chosen(string season)

    objectName: "seasonStrip"
    orientation: ListView.Horizontal
    implicitHeight: 40
    spacing: 8
    clip: true
    model: seasons
    // Once, when the seasons first arrive, after the chips are laid out.
    property bool scrolled: false
    onCountChanged: if (count > 0 && !scrolled) {
        scrolled = true
        Qt.callLater(() => contentX = Math.max(0, Math.min(70 * selectedIndex, contentWidth - width)))
    }

    delegate: AbstractButton {
        id: chip
        required property string modelData
        required property int index
        readonly property bool selected: index === strip.selectedIndex
        objectName: "seasonChip"
        text: modelData
        focusPolicy: Qt.StrongFocus
        height: ListView.view.height
        horizontalPadding: 18
        onClicked: strip.chosen(modelData)
        contentItem: Label {
            text: chip.text
            font.bold: true
            color: chip.selected ? "#FFFFFF" : (strip.isLight ? "#374151" : "#E5E7EB")
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
        }
        background: Rectangle {
            radius: height / 2
            color: chip.selected ? "#7C4DFF" : (strip.isLight ? "#F3F4F6" : "#2B3A3A")
            border.color: chip.selected ? "#7C4DFF" : (strip.isLight ? "#D1D5DB" : "#4B5563")
        }
    }
}
