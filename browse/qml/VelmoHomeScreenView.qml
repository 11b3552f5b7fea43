import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse
import Velmo.Watchlist

// The home screen: hero header, saved playlists, the add card and "Continue Watching".
Rectangle {
    id: view

    property string title
    property bool darkMode: false
    required property BrowseServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: home

    color: darkMode ? "#213333" : "#FEFEFE"

    VelmoHomeScreen {
        id: home
        objectName: "homeScreen"
        services: view.services
        onAgreementRequired: agreement.get().open()
        onOpenPlaylistRequested: (url, name) => view.Window.window.openPlaylist(url)
        onPlayRequested: (title, logoUrl, url, startPositionMs) => view.Window.window.openPlayer(
            { title: title, url: url, logoUrl: logoUrl, startPositionMs: startPositionMs })
    }

    Component.onCompleted: home.open()

    // An opened add card is scrolled into view once it has grown.
    Connections {
        target: home
        function onAddCardOpenChanged() {
            if (home.addCardOpen)
                revealAddCard.restart()
        }
    }
    Timer {
        id: revealAddCard
        interval: 300
        onTriggered: {
            const bottom = addArea.mapToItem(column, 0, addArea.height).y + column.y + 24
            page.contentY = Math.max(page.contentY, Math.min(bottom - page.height, page.contentHeight - page.height))
        }
    }

    // The agreement is checked once the screen has been drawn.
    Connections {
        id: firstFrame
        target: view.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            home._ensureLegalAgreementAccepted()
        }
    }

    Flickable {
        id: page
        objectName: "homePage"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 96
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}
        SmoothWheel {}
        // A tap on any empty part of the screen takes the focus away from the text fields.
        TapHandler { onTapped: view.forceActiveFocus() }

        ColumnLayout {
            id: column
            x: (page.width - width) / 2
            y: 72
            width: Math.min(page.width - 48, 1200)
            spacing: 24

            HomeHeroHeader {
                Layout.fillWidth: true
                visible: home.showHero
                isLight: view.isLight
                onDismissed: home.dismissHero()
            }

            BusyIndicator {
                objectName: "savedPlaylistsLoading"
                Layout.alignment: Qt.AlignHCenter
                visible: home.loadingPlaylists
                running: visible
            }

            HomeEmptyState {
                Layout.fillWidth: true
                visible: !home.loadingPlaylists && home.savedCount === 0
                isLight: view.isLight
            }

            ColumnLayout {
                objectName: "savedPlaylistsSection"
                Layout.fillWidth: true
                visible: !home.loadingPlaylists && home.savedCount > 0
                spacing: 12

                RowLayout {
                    spacing: 10
                    Label {
                        text: "Saved Playlists"
                        font: VelmoStyles.sectionTitle(18, view.isLight).font
                        color: VelmoStyles.sectionTitle(18, view.isLight).color
                    }
                    Rectangle {
                        objectName: "savedCountBadge"
                        implicitWidth: Math.max(24, countLabel.implicitWidth + 14)
                        implicitHeight: 24
                        radius: 12
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#0D6EFD" }
                            GradientStop { position: 1; color: "#1F51FF" }
                        }
                        Label {
                            id: countLabel
                            anchors.centerIn: parent
                            text: home.savedCount
                            color: "#FFFFFF"
                            font.bold: true
                            font.pixelSize: 12
                        }
                    }
                }

                // A positioner, not the layout itself, holds the tiles: a layout can keep a
                // pointer to a tile the Repeater has just destroyed when the list is re-read.
                Column {
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: home.savedPlaylists
                        delegate: SavedPlaylistTile {
                            required property string name
                            required property string url
                            required property string initial
                            width: parent.width
                            playlistName: name
                            badge: initial
                            isLight: view.isLight
                            onOpenRequested: home._loadPlaylist(url, name)
                            onRenameRequested: renameDialog.get().ask(url, name)
                            onDeleteRequested: deleteDialog.get().ask(url, name)
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: "Load a new playlist"
                    font: VelmoStyles.sectionTitle(18, view.isLight).font
                    color: VelmoStyles.sectionTitle(18, view.isLight).color
                }
                RoundButton {
                    objectName: "addPlaylistButton"
                    text: home.addCardOpen ? "close" : "add"
                    font.family: "Material Icons"
                    font.capitalization: Font.MixedCase
                    font.pixelSize: 24
                    highlighted: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: home.addCardOpen ? "Close" : "Add playlist"
                    onClicked: home._toggleAddPlaylistCard()
                }
            }

            Item {
                id: addArea
                Layout.fillWidth: true
                Layout.preferredHeight: home.addCardOpen ? addCard.implicitHeight : hint.implicitHeight
                clip: true
                Behavior on Layout.preferredHeight { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

                Label {
                    id: hint
                    objectName: "addPlaylistHint"
                    width: parent.width
                    opacity: home.addCardOpen ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 280 } }
                    text: "Tap the plus button to paste a playlist link and give it a name."
                    wrapMode: Text.Wrap
                    font: VelmoStyles.bodyText(undefined, view.isLight).font
                    color: VelmoStyles.bodyText(undefined, view.isLight).color
                }

                // Made when the card opens, and gone once its closing fade is over.
                Loader {
                    id: addCard
                    width: parent.width
                    opacity: home.addCardOpen ? 1 : 0
                    active: home.addCardOpen || opacity > 0
                    visible: active
                    Behavior on opacity { NumberAnimation { duration: 280 } }
                    sourceComponent: AddPlaylistCard {
                        controller: home
                        isLight: view.isLight
                    }
                }
            }

            ContinueWatchingRow {
                Layout.fillWidth: true
                visible: home.continueWatchingCount > 0
                controller: home
                isLight: view.isLight
                onClearAllRequested: clearDialog.get().open()
            }
        }
    }

    // The dialogs are made when first needed.
    LazyPopup {
        id: renameDialog
        sourceComponent: RenamePlaylistDialog {
            onRenamed: (url, newName) => home._renamePlaylist(url, newName)
        }
    }

    LazyPopup {
        id: deleteDialog
        sourceComponent: ConfirmDialog {
            property string url
            function ask(url, name) {
                this.url = url
                message = "Remove \"" + name + "\" from saved playlists?"
                open()
            }
            objectName: "deleteDialog"
            title: "Delete playlist?"
            confirmText: "Delete"
            onConfirmed: home._deletePlaylist(url)
        }
    }

    LazyPopup {
        id: clearDialog
        sourceComponent: ConfirmDialog {
            objectName: "clearAllDialog"
            title: "Clear All?"
            message: "Remove all items from Continue Watching?"
            confirmText: "Clear All"
            onConfirmed: home.clearContinueWatching()
        }
    }

    LazyPopup {
        id: agreement
        sourceComponent: WatchlistAgreementDialog {
            onAgreementAccepted: home.acceptAgreement()
            onAgreementDeclined: home.declineAgreement()
        }
    }

    NoticeBar {
        objectName: "homeNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: home.notice.text
        onDismissed: home.notice.dismiss()
    }
}
