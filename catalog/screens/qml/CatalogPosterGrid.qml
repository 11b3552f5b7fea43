import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Poster cards five to a row, 10 apart, each cell 0.55 as wide as high holding a 2:3 card, with a
// small spinner after the last row while a further page loads. Says when the scroll position
// comes within 240 pixels of the end, and when the grid is pulled down past its top and let go.
GridView {
    id: grid

    property bool isLight: true
    property bool loadingMore: false
    readonly property int columns: 5
    readonly property real gap: 10
    // How far the grid must be pulled past its top to reload it.
    readonly property real pullDistance: 72

    signal tapped(int row)
    signal nearEnd()
    signal refreshRequested()

    leftMargin: gap
    rightMargin: gap
    topMargin: gap
    bottomMargin: gap
    cellWidth: (width - leftMargin - rightMargin) / columns
    cellHeight: (cellWidth - gap) / 0.55 + gap
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: cell
        required property int index
        required property string caption
        required property string posterUrl
        required property string rating
        width: grid.cellWidth
        height: grid.cellHeight
        CatalogPosterCard {
            x: grid.gap / 2
            width: grid.cellWidth - grid.gap
            height: width * 3 / 2
            cardWidth: width
            aspectRatio: 2 / 3
            caption: cell.caption
            posterUrl: cell.posterUrl
            rating: cell.rating
            isLight: grid.isLight
            onTapped: grid.tapped(cell.index)
        }
    }

    footer: Item {
        objectName: "loadingMoreCell"
        width: grid.width - grid.leftMargin - grid.rightMargin
        height: grid.loadingMore ? 64 : 0
        visible: grid.loadingMore
        BusyIndicator {
            anchors.centerIn: parent
            width: 36
            height: 36
            running: parent.visible
            Material.accent: "#7C4DFF"
        }
    }

    onContentYChanged: {
        const maximumExtent = originY + contentHeight + bottomMargin - height
        if (contentY >= maximumExtent - 240)
            grid.nearEnd()
    }
    onDragEnded: {
        if (verticalOvershoot <= -pullDistance)
            grid.refreshRequested()
    }

    // Shows how far the grid is pulled; turns accent once letting go reloads.
    Label {
        parent: grid
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(-grid.verticalOvershoot, grid.pullDistance) / 2 - height / 2
        visible: grid.verticalOvershoot < 0
        opacity: Math.min(1, -grid.verticalOvershoot / grid.pullDistance)
        rotation: 360 * opacity
        text: "refresh"
        font.family: "Material Icons"
        font.pixelSize: 28
        color: -grid.verticalOvershoot >= grid.pullDistance ? "#7C4DFF" : "#8A8F98"
    }
}
