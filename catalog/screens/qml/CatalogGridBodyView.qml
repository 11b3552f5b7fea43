import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog

// The grid of one catalog feed, loading further pages as it scrolls: the login it needs, a spinner,
// the failure with "Retry", or the cards. A page of its own, or a tab of the series screen.
Item {
    id: view

    required property BrowseServices services
    // The feed: { kind, category, year, language, sort, perPage }; filters left out are none.
    property var query: ({})
    // What a tap opens the titles as: "movie" or "series".
    property string contentType: "movie"
    property bool isLight: true
    readonly property alias controller: body

    CatalogGridBody {
        id: body
        services: view.services
        kind: view.query.kind ?? ""
        category: view.query.category ?? 0
        year: view.query.year ?? 0
        language: view.query.language ?? 0
        sort: view.query.sort ?? ""
        perPage: view.query.perPage ?? 20
        contentType: view.contentType
    }
    Component.onCompleted: body.loadInitial()

    Label {
        objectName: "catalogGridLogin"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: body.loginMessage.length > 0
        text: body.loginMessage
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: VelmoStyles.bodyText(undefined, view.isLight).font
        color: VelmoStyles.bodyText(undefined, view.isLight).color
    }

    BusyIndicator {
        objectName: "catalogGridLoading"
        anchors.centerIn: parent
        visible: !body.loginMessage && body.loading && body.items.count === 0
        running: visible
        Material.accent: "#7C4DFF"
    }

    CatalogRetryMessage {
        objectName: "catalogGridError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !body.loginMessage && !body.loading && body.error.length > 0 && body.items.count === 0
        text: body.error
        isLight: view.isLight
        onRetryClicked: body.loadInitial()
    }

    CatalogPosterGrid {
        objectName: "catalogGrid"
        anchors.fill: parent
        visible: !body.loginMessage && body.items.count > 0
        model: body.items
        isLight: view.isLight
        loadingMore: body.loadingMore
        onNearEnd: body.scrolledNearEnd()
        onRefreshRequested: body.loadInitial()
        onTapped: row => {
            const title = body.items.titleAt(row)
            view.Window.window.openTitle(title.title, title.localId, title.tmdbId, body.contentType, view)
        }
    }
}
