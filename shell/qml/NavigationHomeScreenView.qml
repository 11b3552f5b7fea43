import QtQuick
import QtQuick.Controls
import Velmo
import Velmo.Ui

// The top-level screen of the root: the drawer mechanics around one main screen at a time.
// A new index gives a fresh screen; the previous one is discarded.
Rectangle {
    id: view

    property bool darkMode: false
    required property AppServices services
    signal themeToggleRequested()

    color: darkMode ? "#213333" : "#FFFFFF"

    NavigationHomeScreen {
        id: navigation
        objectName: "navigationHomeScreen"
        onScreenReplaced: view.loadScreen()
    }

    // Back to the home screen, from whatever main screen is shown.
    function showHome() {
        navigation.changeIndex(NavigationHomeScreen.HOME)
    }

    function loadScreen() {
        // Each screen gets its layer's services: the guide's, the favourites', the downloads', or
        // those of browsing (home, catalog and watchlist screens).
        const properties = { title: navigation.screenTitle }
        if (navigation.drawerIndex === NavigationHomeScreen.EPGSEARCH)
            properties.services = view.services.guide
        else if (navigation.drawerIndex === NavigationHomeScreen.MY_CHANNELS)
            properties.services = view.services.favorites
        else if (navigation.drawerIndex === NavigationHomeScreen.Testing)
            properties.services = view.services.downloads
        else
            properties.services = view.services.browse
        screen.setSource(navigation.screenSource, properties)
    }

    // The page behind the strip (no safe insets on the desktop).
    Rectangle {
        anchors.fill: parent
        color: view.darkMode ? "#213333" : "#FEFEFE"

        DrawerUserControllerView {
            id: drawer
            anchors.fill: parent
            focus: true
            darkMode: view.darkMode
            services: view.services
            drawerWidth: view.width * 0.75
            selectedIndex: navigation.drawerIndex
            onDrawerSelect: index => navigation.changeIndex(index)
            onThemeToggle: view.themeToggleRequested()

            Loader {
                id: screen
                objectName: "mainScreen"
                anchors.fill: parent
                focus: true
                Component.onCompleted: view.loadScreen()
            }
            Binding {
                target: screen.item
                property: "darkMode"
                value: view.darkMode
                when: screen.status === Loader.Ready
            }
        }
    }
}
