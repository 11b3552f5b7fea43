import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmo.Ui

// A titled strip of poster cards, left to right, with "Show More" at the end of its header when
// the screen offers more. It takes no space while it has nothing to show; a spinner stands in for
// the cards while the first ones load, and a refresh keeps the cards it has.
Column {
    id: row

    property string title
    // A CatalogItemsModel.
    property var model
    property bool loading: false
    property real cardWidth: 120
    // Width over height.
    property real aspectRatio: 2 / 3
    property bool isLight: true
    property bool showMore: false

    signal tapped(int row)
    signal showMoreClicked()

    readonly property int count: model ? model.count : 0

    visible: loading || count > 0
    height: visible ? implicitHeight : 0
    spacing: 8

    Item {
        width: row.width
        height: Math.max(header.implicitHeight, more.implicitHeight)
        Label {
            id: header
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: more.visible ? more.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            elide: Text.ElideRight
            font: VelmoStyles.sectionTitle(18, row.isLight).font
            color: VelmoStyles.sectionTitle(18, row.isLight).color
        }
        Button {
            id: more
            objectName: "showMoreButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showMore
            flat: true
            text: "Show More"
            font.capitalization: Font.MixedCase
            Material.foreground: "#7C4DFF"
            onClicked: row.showMoreClicked()
        }
    }

    Item {
        width: row.width
        height: row.cardWidth / row.aspectRatio

        BusyIndicator {
            anchors.centerIn: parent
            visible: row.loading && row.count === 0
            running: visible
            Material.accent: "#7C4DFF"
        }

        VelmoListView {
            objectName: "posterStrip"
            anchors.fill: parent
            visible: row.count > 0
            orientation: ListView.Horizontal
            spacing: 12
            leftMargin: 16
            rightMargin: 16
            model: row.model
            // The roles arrive in the cell: declared on the card itself they would hide its own
            // properties of the same names.
            delegate: Item {
                id: cell
                required property int index
                required property string caption
                required property string posterUrl
                required property string rating
                width: row.cardWidth
                height: row.cardWidth / row.aspectRatio
                CatalogPosterCard {
                    anchors.fill: parent
                    caption: cell.caption
                    posterUrl: cell.posterUrl
                    rating: cell.rating
                    cardWidth: row.cardWidth
                    aspectRatio: row.aspectRatio
                    isLight: row.isLight
                    onTapped: row.tapped(cell.index)
                }
            }
        }
    }
}
