import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velmo
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog
import Velmo.Availability
import Velmo.Playback

// The application root. Its layers (mini-player overlay, remote-key wrapper, drawer navigation
// with the home screen) join as they are built; pages are pushed on the one root stack.
ApplicationWindow {
    id: window

    // Every service of the application, made once at start-up (AppServices).
    required property AppServices services

    x: 10
    y: 10
    width: 1280
    height: 720
    title: "Velmo Player"
    // The host shows the window once its first frame is ready.
    visible: false

    Material.theme: root.darkMode ? Material.Dark : Material.Light
    Material.primary: Material.DeepPurple
    Material.accent: Material.DeepPurple

    color: root.pageBackground
    Behavior on color { ColorAnimation { duration: 200 } }

    MyApp {
        id: root
        services: window.services
    }

    // Pages above the drawer navigation, each given its layer's services. Any view reaches these
    // through its attached Window.window.
    function openPlaylist(playlistInput) {
        return pages.push("qrc:/qt/qml/Velmo/Browse/VelmoPlaylistScreenView.qml",
                          { services: services.browse, playlistInput: playlistInput })
    }
    // `properties`: title, url and optionally logoUrl, startPositionMs and guideChannelId (a live
    // channel's: the player shows what is on now and next).
    function openPlayer(properties) {
        return pages.push("qrc:/qt/qml/Velmo/Playback/VelmoMovaPlayerScreenView.qml",
                          Object.assign({ services: services.playback, guide: services.guide.guideCache }, properties))
    }
    // A tap on a catalog title, from any screen: plays it from the user's own playlist (a sheet
    // lists what was found), shows where it streams, or tells what is missing. `localId` and `tmdbId` may be null;
    // `asker` is the screen that asks, when nothing should open once it has gone.
    function openTitle(title, localId, tmdbId, type, asker) {
        titleActions.openTitle(title, localId ?? null, tmdbId ?? null, type ?? "", asker ?? null)
    }
    // The grid of one catalog feed under `title`. `query`: { kind, category, year, language, sort,
    // perPage }, filters left out being none; `contentType` "movie" or "series". The page is
    // returned: its StackView.onRemoved tells when it has closed.
    // "How to Watch" for one title; `forWatchlistItem`: the watchlist's variant.
    function openAvailability(title, tmdbId, type, forWatchlistItem) {
        titleActions.openAvailability(title, tmdbId, type, forWatchlistItem ?? false)
    }
    function openCatalogGrid(title, query, contentType) {
        return pages.push("qrc:/qt/qml/Velmo/Catalog/CatalogGridScreenView.qml",
                          { services: services.browse, title: title, query: query, contentType: contentType })
    }
    // The catalog's "Movies" or "Series" home, pushed as a page (from a playlist's pills).
    function openCatalogHome(name) {
        return pages.push("qrc:/qt/qml/Velmo/Catalog/%1ScreenView.qml".arg(name),
                          { services: services.browse, pushed: true })
    }
    function openActor(name) {
        return pages.push("qrc:/qt/qml/Velmo/Catalog/CatalogActorGridScreenView.qml",
                          { services: services.browse, name: name })
    }
    // `gender`: "Actors" or "Actress".
    function openStars(gender) {
        return pages.push("qrc:/qt/qml/Velmo/Catalog/StarsListScreenView.qml",
                          { services: services.browse, gender: gender })
    }
    function openDownloadQueue() {
        return pages.push("qrc:/qt/qml/Velmo/Downloads/VelmoDownloadQueueScreenView.qml",
                          { services: services.downloads })
    }

    BrowsePlaybackActions {
        id: titleActions
        services: window.services.browse
        onSheetRequested: (sheet) => playFromPlaylistSheet.createObject(window, { controller: sheet,
                                                                                  darkMode: root.darkMode }).open()
    }
    Component {
        id: playFromPlaylistSheet
        PlayFromPlaylistSheetView {}
    }
    Connections {
        target: titleActions
        function onAvailabilityRequested(sheet) {
            availabilitySheet.createObject(window, { controller: sheet, darkMode: root.darkMode }).open()
        }
    }
    Component {
        id: availabilitySheet
        StreamingAvailabilitySheetView {}
    }

    // Keys no control took move the focus, activate, or go back one page of the stack.
    TVNavigationWrapperView {
        objectName: "tvNavigationWrapper"
        anchors.fill: parent
        focus: true
        stack: pages
        platform: window.services.tvPlatform

        StackView {
            id: pages
            objectName: "rootStack"
            anchors.fill: parent
            focus: true
            initialItem: NavigationHomeScreenView {
                id: navigationView
                objectName: "navigationView"
                services: window.services
                darkMode: root.darkMode
                onThemeToggleRequested: root.toggleTheme()
            }
        }
    }

    // A playlist asked for from outside the window (the command line, a second start of the
    // player, a file dropped on it): the window comes forward on the home screen, which opens it.
    Connections {
        target: window.services.browse.openRequests
        function onRequested() {
            pages.pop(null)
            navigationView.showHome()
            window.raise()
            window.requestActivate()
        }
    }
    DropArea {
        objectName: "playlistDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: drag => drag.accepted = drag.hasUrls && window.services.browse.openRequests.canOpen(drag.urls[0])
        onDropped: drop => {
            window.services.browse.openRequests.openDropped(drop.urls[0])
            drop.acceptProposedAction()
        }
    }

    // Over every screen and page: the mini player's bar or its expanded player.
    MiniPlayerOverlay {
        id: miniPlayer
        objectName: "miniPlayerOverlay"
        anchors.fill: parent
        darkMode: root.darkMode
        controller: window.services.playback.miniPlayer
    }

    // Above the mini player's bar and above a page's own bottom controls (the player's), so that
    // everything can be read and reached.
    NoticeBar {
        objectName: "noticeBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(miniPlayer.barHeight,
                                       pages.currentItem ? pages.currentItem.noticeClearance || 0 : 0)
        // A title's notice is the newer: it shows over the root's own until it goes.
        text: titleActions.notice.text || root.notice
        onDismissed: {
            titleActions.notice.text ? titleActions.notice.dismiss() : root.dismissNotice()
            // The bar is outside the key handling of the pages: the keys go back to them.
            pages.forceActiveFocus()
        }
    }
}
