import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog
import Velmo.WatchlistScreens

// The drawer's "Search": the search field, the type chips, the language and year choices, and
// the list of titles under the latest releases. A tap on a title plays it from the user's own
// playlist or shows where it streams; the bookmark puts it on the watchlist or takes it off.
Rectangle {
    id: view

    property string title: "Search"
    property bool darkMode: Material.theme === Material.Dark
    required property BrowseServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: screen
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"

    objectName: "watchlistScreen"
    color: isLight ? "#FEFEFE" : "#213333"
    focus: true

    WatchlistScreen {
        id: screen
        services: view.services
    }

    function openTitle(fromLatest, row) {
        const action = screen.titleAction(fromLatest, row)
        if (action.opens)
            view.Window.window.openTitle(action.title, action.localId, action.tmdbId, action.type, view)
    }

    ColumnLayout {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Search"
            font.pixelSize: 24
            font.weight: Font.Bold
            color: view.isLight ? "#17262A" : "#FFFFFF"
        }

        TextField {
            id: searchField
            objectName: "watchlistSearchField"
            Layout.fillWidth: true
            placeholderText: "Search titles"
            rightPadding: clearButton.visible ? clearButton.width + 8 : 12
            onTextEdited: screen.searchTextChanged(text)
            IconButton {
                id: clearButton
                objectName: "watchlistSearchClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: searchField.text.length > 0
                glyph: "clear"
                tip: "Clear"
                onClicked: { searchField.clear(); screen.clearSearch() }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: screen.typeChoices
                delegate: CatalogChip {
                    required property var modelData
                    objectName: "typeChip_" + modelData.value
                    text: modelData.label
                    selected: screen.typeFilter === modelData.value
                    isLight: view.isLight
                    onClicked: screen.changeType(modelData.value)
                }
            }
            Item { Layout.fillWidth: true }
            FilterBox {
                objectName: "watchlistLanguage"
                model: screen.languageChoices
                chosen: screen.language.length > 0
                currentIndex: Math.max(0, screen.languageChoices.findIndex(c => c.value === screen.language))
                onActivated: (index) => screen.changeLanguage(screen.languageChoices[index].value)
            }
            FilterBox {
                objectName: "watchlistYear"
                model: screen.yearChoices
                chosen: screen.year > 0
                currentIndex: screen.year > 0 ? screen.yearChoices.findIndex(c => c.value === screen.year) : -1
                displayText: screen.year > 0 ? String(screen.year) : "Year"
                onActivated: (index) => screen.changeYear(screen.yearChoices[index].value)
            }
        }
    }

    Item {
        anchors.top: top.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "watchlistLoading"
            anchors.centerIn: parent
            visible: screen.loading && screen.titles.count === 0 && !screen.hasError
            running: visible
            Material.accent: "#7C4DFF"
        }

        ColumnLayout {
            objectName: "watchlistError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            visible: screen.hasError
            spacing: 8
            Label { Layout.alignment: Qt.AlignHCenter; text: "error_outline"; font.family: "Material Icons"; font.pixelSize: 48; color: "#E53935" }
            Label { Layout.alignment: Qt.AlignHCenter; text: "Error loading titles"; font.bold: true; font.pixelSize: 18 }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: screen.errorMessage
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: view.subtleText
            }
            Button {
                objectName: "watchlistRetry"
                Layout.alignment: Qt.AlignHCenter
                text: "Retry"
                font.capitalization: Font.MixedCase
                onClicked: screen.retry()
            }
        }

        VelmoListView {
            id: list
            objectName: "watchlistTitles"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !screen.hasError && !(screen.loading && screen.titles.count === 0)
            clip: true
            spacing: 8
            model: screen.titles
            onContentYChanged: screen.scrolled(contentY - originY, contentHeight - height)
            header: LatestReleasesSection {
                width: ListView.view.width
                screen: view.controller
                isLight: view.isLight
                onTitleTapped: (row) => view.openTitle(true, row)
            }
            delegate: WatchlistTitleCard {
                width: ListView.view.width
                isLight: view.isLight
                onClicked: view.openTitle(false, index)
                onBookmarkClicked: screen.toggleWatchlist(false, index)
            }
            footer: Item {
                width: ListView.view.width
                implicitHeight: footerContent.implicitHeight + 16
                ColumnLayout {
                    id: footerContent
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 8
                    Label {
                        objectName: "watchlistEmpty"
                        Layout.alignment: Qt.AlignHCenter
                        visible: screen.titles.count === 0 && !screen.loading
                        text: screen.searchQuery.length > 0 ? "No titles found" : "No titles available"
                        font.bold: true
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        visible: screen.titles.count === 0 && !screen.loading && screen.searchQuery.length > 0
                        text: "Try a different search term"
                        color: view.subtleText
                    }
                    BusyIndicator {
                        objectName: "watchlistLoadingMore"
                        Layout.alignment: Qt.AlignHCenter
                        visible: screen.loadingMore && screen.titles.count > 0
                        running: visible
                        Material.accent: "#7C4DFF"
                    }
                }
            }
        }
    }

    NoticeBar {
        objectName: "watchlistNotice"
        color: "#2E7D32"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: screen.notice.text
        onDismissed: screen.notice.dismiss()
    }

    // A drop-down outlined in the accent colour while it holds a choice.
    component FilterBox: ComboBox {
        property bool chosen: false
        textRole: "label"
        valueRole: "value"
        implicitWidth: 170
        Material.accent: "#7C4DFF"
        background: Rectangle {
            implicitHeight: 40
            radius: 8
            color: "transparent"
            border.width: parent.chosen ? 2 : 1
            border.color: parent.chosen ? "#7C4DFF" : view.isLight ? "#C9CCD1" : "#4B6363"
        }
    }
}
