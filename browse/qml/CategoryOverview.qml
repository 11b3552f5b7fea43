import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// The categories of a playlist with live channels: "Currently Watching", the content groups and
// the live channel groups, each with its number of items.
VelmoListView {
    id: overview

    property var rows: []
    property bool isLight: true
    signal groupChosen(string group)

    objectName: "categoryOverview"
    clip: true
    spacing: 8
    model: rows
    delegate: Loader {
        required property var modelData
        width: ListView.view.width
        sourceComponent: modelData.heading ? headingRow : categoryRow

        Component {
            id: headingRow
            Label {
                topPadding: 8
                text: modelData.title
                font: VelmoStyles.sectionTitle(14, overview.isLight).font
                color: VelmoStyles.bodyText(undefined, overview.isLight).color
            }
        }
        Component {
            id: categoryRow
            ItemDelegate {
                objectName: "category_" + modelData.group
                focusPolicy: Qt.StrongFocus
                onClicked: overview.groupChosen(modelData.group)
                background: SubtleOutlineCard { isLight: overview.isLight }
                contentItem: RowLayout {
                    spacing: 12
                    Label {
                        text: modelData.icon
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: "#1F51FF"
                    }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.title
                        elide: Text.ElideRight
                        font: VelmoStyles.sectionTitle(16, overview.isLight).font
                        color: VelmoStyles.sectionTitle(16, overview.isLight).color
                    }
                    Label {
                        text: modelData.count
                        font: VelmoStyles.bodyText(undefined, overview.isLight).font
                        color: VelmoStyles.bodyText(undefined, overview.isLight).color
                    }
                    Label {
                        text: "chevron_right"
                        font.family: "Material Icons"
                        font.pixelSize: 22
                        color: "#8A8F98"
                    }
                }
            }
        }
    }
}
