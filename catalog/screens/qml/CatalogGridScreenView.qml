import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmo.Browse

// A page holding the grid of one catalog feed under an app bar with its title ("Show More" of a
// row opens it). Leaving the page drops what it loaded.
Page {
    id: page

    required property BrowseServices services
    // The app bar shows the page's title.
    // The feed: { kind, category, year, language, sort, perPage }.
    property var query: ({})
    property string contentType: "movie"
    readonly property bool isLight: Material.theme !== Material.Dark
    readonly property alias controller: body.controller

    objectName: "catalogGridScreen"
    focus: true
    background: Rectangle { color: page.isLight ? "#FEFEFE" : "#213333" }
    Keys.onEscapePressed: StackView.view.pop()

    header: CatalogAppBar {
        title: page.title
        isLight: page.isLight
        onBackClicked: page.StackView.view.pop()
    }

    CatalogGridBodyView {
        id: body
        anchors.fill: parent
        services: page.services
        query: page.query
        contentType: page.contentType
        isLight: page.isLight
    }
}
