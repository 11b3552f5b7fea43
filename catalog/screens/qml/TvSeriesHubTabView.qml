import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQml.Models
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog

// The "TV Series" tab: the carousel of the latest series, the series airing in the next days and
// the category rows. Pulling it down loads it again.
Item {
    id: view

    required property BrowseServices services
    property bool isLight: true
    readonly property alias controller: hub
    readonly property real pullDistance: 72

    objectName: "tvSeriesHub"

    TvSeriesHubTab {
        id: hub
        services: view.services
        onGridRequested: (title, query) => view.Window.window.openCatalogGrid(title, query, "series")
    }

    function openTitle(model, row) {
        const title = model.titleAt(row)
        view.Window.window.openTitle(title.title, title.localId, title.tmdbId, "series", view)
    }

    Label {
        objectName: "seriesLoginMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: hub.loginMessage.length > 0
        text: hub.loginMessage
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: VelmoStyles.bodyText(undefined, view.isLight).font
        color: VelmoStyles.bodyText(undefined, view.isLight).color
    }

    readonly property bool waiting: hub.loading && hub.hero.count === 0 && hub.categoryRows[0].items.count === 0

    BusyIndicator {
        anchors.centerIn: parent
        visible: hub.loginMessage.length === 0 && view.waiting
        running: visible
        Material.accent: "#7C4DFF"
    }

    VelmoListView {
        id: page
        objectName: "seriesRows"
        anchors.fill: parent
        clip: true
        visible: hub.loginMessage.length === 0 && !view.waiting
        topMargin: 8
        bottomMargin: 32
        spacing: 16
        onDragEnded: {
            if (verticalOvershoot <= -view.pullDistance)
                hub.refresh()
        }
        model: ObjectModel {
            Label {
                objectName: "seriesError"
                width: page.width
                leftPadding: 16
                visible: hub.errorMessage.length > 0
                height: visible ? implicitHeight : 0
                text: hub.errorMessage
                color: "#7C4DFF"
            }
            Item {
                width: page.width
                height: visible ? 190 : 0
                visible: hub.loading && hub.hero.count === 0
                BusyIndicator {
                    anchors.centerIn: parent
                    running: parent.visible
                    Material.accent: "#7C4DFF"
                }
            }
            SeriesHeroCarousel {
                width: page.width
                height: visible ? implicitHeight : 0
                model: hub.hero
                isLight: view.isLight
                onOpened: row => view.openTitle(hub.hero, row)
            }
            CatalogPosterRow {
                width: page.width
                title: "Airing next 7 days"
                model: hub.airing
                loading: hub.loading
                cardWidth: 248
                aspectRatio: 16 / 9
                isLight: view.isLight
                onTapped: row => view.openTitle(hub.airing, row)
            }
            Column {
                width: page.width
                spacing: 16
                Repeater {
                    model: hub.categoryRows
                    CatalogPosterRow {
                        required property int index
                        required property var modelData
                        width: page.width
                        title: modelData.title
                        model: modelData.items
                        loading: hub.loading
                        cardWidth: 110
                        isLight: view.isLight
                        showMore: true
                        onShowMoreClicked: hub.showMore(index)
                        onTapped: row => view.openTitle(modelData.items, row)
                    }
                }
            }
        }
    }

    PullToRefreshHint {
        list: page
        pullDistance: view.pullDistance
    }
}
