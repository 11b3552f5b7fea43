import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// The groups as a scrolling row of pills (the selected one filled), then "Movies" and "Series".
VelmoListView {
    id: bar

    property var pills: []
    signal groupChosen(string group)
    signal moviesChosen()
    signal seriesChosen()

    objectName: "groupFilterBar"
    implicitHeight: 44
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    model: pills.concat([{ group: "", label: "Movies", selected: false, extra: "movies" },
                         { group: "", label: "Series", selected: false, extra: "series" }])
    delegate: Button {
        required property var modelData
        objectName: "groupPill_" + modelData.label
        text: modelData.label
        font.capitalization: Font.MixedCase
        highlighted: modelData.selected
        focusPolicy: Qt.StrongFocus
        onClicked: {
            if (modelData.extra === "movies")
                bar.moviesChosen()
            else if (modelData.extra === "series")
                bar.seriesChosen()
            else
                bar.groupChosen(modelData.group)
        }
        background: Rectangle {
            implicitHeight: 36
            radius: 18
            color: parent.highlighted ? "#1F51FF" : "transparent"
            border.color: parent.highlighted ? "#1F51FF" : "#8A8F98"
            border.width: parent.visualFocus ? 2 : 1
        }
        contentItem: Label {
            text: parent.text
            color: parent.highlighted ? "#FFFFFF" : parent.Material.foreground
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            leftPadding: 8
            rightPadding: 8
        }
    }
}
