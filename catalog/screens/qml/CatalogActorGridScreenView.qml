import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmo.Browse
import Velmo.Catalog

// The movies of one actor under an app bar with the actor's name; a message with "Retry" when
// there is no login, no movie or no answer. A tap opens the title as a movie.
Page {
    id: page

    required property BrowseServices services
    required property string name
    readonly property bool isLight: Material.theme !== Material.Dark
    readonly property alias controller: screen

    objectName: "catalogActorGridScreen"
    focus: true
    background: Rectangle { color: page.isLight ? "#FEFEFE" : "#213333" }
    Keys.onEscapePressed: StackView.view.pop()

    CatalogActorGridScreen {
        id: screen
        services: page.services
        name: page.name
    }
    Component.onCompleted: screen.load()

    header: CatalogAppBar {
        title: page.name
        isLight: page.isLight
        onBackClicked: page.StackView.view.pop()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: screen.loading
        running: visible
        Material.accent: "#7C4DFF"
    }

    CatalogRetryMessage {
        objectName: "actorGridMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !screen.loading && screen.message.length > 0 && screen.movies.count === 0
        text: screen.message
        isLight: page.isLight
        onRetryClicked: screen.load()
    }

    CatalogPosterGrid {
        objectName: "actorGrid"
        anchors.fill: parent
        visible: !screen.loading && (screen.message.length === 0 || screen.movies.count > 0)
        model: screen.movies
        isLight: page.isLight
        onTapped: row => {
            const title = screen.movies.titleAt(row)
            page.Window.window.openTitle(title.title, title.localId, title.tmdbId, "movie", page)
        }
    }
}
