import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQml.Models
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog

// The catalog's movie home: the filter bar, the rows of movies and the popular actors. Shown as
// the drawer's "Movies" screen (with its heading) or pushed from a playlist's "Movies" pill (with
// an app bar). Pulling the page down loads it again.
Rectangle {
    id: view

    property string title: "Movies"
    property bool darkMode: Material.theme === Material.Dark
    // Pushed as a page: an app bar with a back button.
    property bool pushed: false
    required property BrowseServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: screen
    readonly property real pullDistance: 72

    objectName: "moviesScreen"
    color: isLight ? "#FEFEFE" : "#213333"
    focus: true
    Keys.onEscapePressed: if (view.pushed) view.StackView.view.pop()

    MoviesScreen {
        id: screen
        services: view.services
        onGridRequested: (title, query) => view.Window.window.openCatalogGrid(title, query, "movie")
        onStarsRequested: gender => view.Window.window.openStars(gender)
        onActorRequested: name => view.Window.window.openActor(name)
    }

    function openTitle(model, row) {
        const title = model.titleAt(row)
        view.Window.window.openTitle(title.title, title.localId, title.tmdbId, "movie", view)
    }

    CatalogPageHeading {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Movies"
        pushed: view.pushed
        isLight: view.isLight
        onBackClicked: view.StackView.view.pop()
    }

    Label {
        objectName: "moviesLoginMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: screen.loginMessage.length > 0
        text: screen.loginMessage
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: VelmoStyles.bodyText(undefined, view.isLight).font
        color: VelmoStyles.bodyText(undefined, view.isLight).color
    }

    BusyIndicator {
        objectName: "moviesLoading"
        anchors.centerIn: parent
        visible: screen.loginMessage.length === 0 && screen.loading
                 && screen.recentlyAdded.count === 0 && screen.currentYear.count === 0
        running: visible
        Material.accent: "#7C4DFF"
    }

    VelmoListView {
        id: page
        objectName: "moviesRows"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        visible: screen.loginMessage.length === 0 && !(screen.loading && screen.recentlyAdded.count === 0
                                                       && screen.currentYear.count === 0)
        topMargin: 8
        bottomMargin: 32
        spacing: 16
        onDragEnded: {
            if (verticalOvershoot <= -view.pullDistance)
                screen.refresh()
        }
        model: ObjectModel {
            MoviesFilterBarView {
                width: page.width
                bar: screen.filterBar
                isLight: view.isLight
            }
            Label {
                objectName: "moviesError"
                width: page.width
                leftPadding: 16
                visible: screen.errorMessage.length > 0
                height: visible ? implicitHeight : 0
                text: screen.errorMessage
                color: "#7C4DFF"
            }
            CatalogPosterRow {
                width: page.width
                title: "Just in"
                model: screen.justIn
                loading: screen.loading
                cardWidth: 248
                aspectRatio: 16 / 9
                isLight: view.isLight
                onTapped: row => view.openTitle(screen.justIn, row)
            }
            CatalogPosterRow {
                width: page.width
                title: "Recently Added Movies"
                model: screen.recentlyAdded
                loading: screen.loading
                cardWidth: 110
                isLight: view.isLight
                showMore: true
                onShowMoreClicked: screen.showMore(MoviesScreen.RecentlyAddedRow)
                onTapped: row => view.openTitle(screen.recentlyAdded, row)
            }
            CatalogPosterRow {
                width: page.width
                title: "Current year"
                model: screen.currentYear
                loading: screen.loading
                cardWidth: 110
                isLight: view.isLight
                showMore: true
                onShowMoreClicked: screen.showMore(MoviesScreen.CurrentYearRow)
                onTapped: row => view.openTitle(screen.currentYear, row)
            }
            CatalogPosterRow {
                width: page.width
                title: "Previous year"
                model: screen.previousYear
                loading: screen.loading
                cardWidth: 110
                isLight: view.isLight
                showMore: true
                onShowMoreClicked: screen.showMore(MoviesScreen.PreviousYearRow)
                onTapped: row => view.openTitle(screen.previousYear, row)
            }
            CatalogPosterRow {
                width: page.width
                title: "True 4K Movies"
                model: screen.true4k
                loading: screen.loading
                cardWidth: 110
                isLight: view.isLight
                showMore: true
                onShowMoreClicked: screen.showMore(MoviesScreen.True4kRow)
                onTapped: row => view.openTitle(screen.true4k, row)
            }
            CatalogActorsRow {
                width: page.width
                title: "Popular Actors"
                model: screen.actors
                loading: screen.loading
                isLight: view.isLight
                onTapped: index => screen.openActor(index)
            }
        }
    }

    PullToRefreshHint {
        list: page
        pullDistance: view.pullDistance
        topOffset: header.height
    }
}
