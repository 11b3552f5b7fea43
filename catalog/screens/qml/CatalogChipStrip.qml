import QtQuick
import Velmo.Ui

// A horizontal strip of chips: `chips` as the filter bar gives them ({label, selected}); a tap
// tells the chip's index.
VelmoListView {
    id: strip

    property var chips: []
    property bool isLight: true

    signal chosen(int index)

    orientation: ListView.Horizontal
    implicitHeight: 40
    spacing: 8
    leftMargin: 16
    rightMargin: 16
    clip: true
    model: chips
    delegate: CatalogChip {
        required property int index
        required property var modelData
        text: modelData.label
        selected: modelData.selected
        isLight: strip.isLight
        onClicked: strip.chosen(index)
    }
}
