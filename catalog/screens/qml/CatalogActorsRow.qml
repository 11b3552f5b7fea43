import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// A titled strip of actors, each a round picture above the name; hidden when it has none and is
// not loading.
ColumnLayout {
    id: row

    property string title
    property var model
    property bool loading: false
    property bool isLight: true

    signal tapped(int index)

    readonly property int count: model ? model.count : 0

    visible: loading || count > 0
    spacing: 8
    Label {
        Layout.leftMargin: 16
        text: row.title
        font: VelmoStyles.sectionTitle(18, row.isLight).font
        color: VelmoStyles.sectionTitle(18, row.isLight).color
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: 120
        BusyIndicator {
            anchors.centerIn: parent
            visible: row.loading && row.count === 0
            running: visible
            Material.accent: "#7C4DFF"
        }
        VelmoListView {
            anchors.fill: parent
            orientation: ListView.Horizontal
            spacing: 12
            leftMargin: 16
            rightMargin: 16
            clip: true
            model: row.model
            delegate: ItemDelegate {
                id: cell
                required property int index
                required property string name
                required property string imageUrl
                width: 80
                height: 120
                padding: 0
                onClicked: row.tapped(index)
                contentItem: ColumnLayout {
                    spacing: 6
                    CatalogActorAvatar {
                        Layout.alignment: Qt.AlignHCenter
                        imageUrl: cell.imageUrl
                        size: 72
                        isLight: row.isLight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: cell.name
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: row.isLight ? "#17262A" : "#FFFFFF"
                    }
                }
            }
        }
    }
}
