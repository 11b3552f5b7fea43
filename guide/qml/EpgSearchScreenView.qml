import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Guide

// The guide search: without a sign-in the reason; signed in, the search field, the category and
// channel dropdowns, and the programmes found. A programme's streams open in a sheet; choosing
// one opens the player.
Rectangle {
    id: view

    property string title
    property bool darkMode: false
    required property GuideServices services
    readonly property bool isLight: !darkMode
    readonly property alias controller: screen
    readonly property color textColor: isLight ? "#17262A" : "#FFFFFF"
    readonly property color quietColor: isLight ? "#5F6B73" : "#B0BEC5"

    objectName: "epgSearchScreen"
    color: darkMode ? "#213333" : "#FEFEFE"

    EpgSearchScreen {
        id: screen
        objectName: "epgSearchController"
        services: view.services
        onPlayRequested: (title, url) => view.Window.window.openPlayer({ title: title, url: url, logoUrl: "" })
    }

    // The title bar leaves room for the drawer's menu and theme buttons on either side.
    Label {
        id: titleBar
        objectName: "epgSearchTitle"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        height: 64
        verticalAlignment: Text.AlignVCenter
        text: "EPG Search"
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: view.textColor
    }

    ColumnLayout {
        objectName: "epgNotSignedIn"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !screen.signedIn
        spacing: 16
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "tv"
            font.family: "Material Icons"
            font.pixelSize: 64
            color: "#7C4DFF"
        }
        Label {
            objectName: "epgNotSignedInText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.error.length > 0 ? screen.error : "Add a playlist to access EPG search"
            font: VelmoStyles.bodyText(undefined, view.isLight).font
            color: VelmoStyles.bodyText(undefined, view.isLight).color
        }
    }

    ColumnLayout {
        objectName: "epgSignedIn"
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 1200)
        visible: screen.signedIn
        spacing: 12

        EpgSearchField {
            Layout.fillWidth: true
            controller: screen
            isLight: view.isLight
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            EpgFilterBox {
                objectName: "epgCategoryBox"
                Layout.fillWidth: true
                choices: screen.categories
                selected: screen.category
                onChosen: value => screen.category = value
            }
            EpgFilterBox {
                objectName: "epgChannelBox"
                Layout.fillWidth: true
                choices: screen.channelChoices
                selected: screen.channel
                onChosen: value => screen.channel = value
            }
        }

        // A failed search: its error, and after an ended sign-in the way back in.
        RowLayout {
            objectName: "epgSearchError"
            Layout.fillWidth: true
            visible: screen.error.length > 0
            spacing: 12
            Label {
                objectName: "epgSearchErrorText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: screen.error
                color: "#E53935"
            }
            Button {
                objectName: "epgSignInAgain"
                visible: screen.canSignInAgain
                text: "Sign in again"
                onClicked: screen.signInAgain()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "epgSearching"
                anchors.centerIn: parent
                visible: screen.searching
                running: visible
                Material.accent: "#7C4DFF"
            }
            Label {
                objectName: "epgSearchHint"
                anchors.centerIn: parent
                visible: !screen.searching && results.count === 0
                text: "Search for programs above"
                font: VelmoStyles.bodyText(undefined, view.isLight).font
                color: VelmoStyles.bodyText(undefined, view.isLight).color
            }
            VelmoListView {
                id: results
                objectName: "epgResults"
                anchors.fill: parent
                visible: !screen.searching && count > 0
                clip: true
                spacing: 12
                bottomMargin: 24
                model: screen.results
                delegate: EpgResultCard {
                    // The model's roles fill the card's own properties.
                    required property int index
                    required property var streams
                    required tvgLogo
                    required tvgName
                    required categoryName
                    required title
                    required description
                    required startText
                    required variantCount
                    width: ListView.view.width
                    isLight: view.isLight
                    onOpenRequested: {
                        if (variantCount > 0)
                            sheet.show(index, title, tvgName, streams)
                    }
                }
            }
        }
    }

    EpgStreamSheet {
        id: sheet
        isLight: view.isLight
        onStreamChosen: (row, stream) => screen.playStream(row, stream)
    }
}
