import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog

// The actors or the actresses, one row each with their picture and name; a tap opens their movies.
Page {
    id: page

    required property BrowseServices services
    // "Actors" or "Actress".
    required property string gender
    readonly property bool isLight: Material.theme !== Material.Dark
    readonly property alias controller: screen

    objectName: "starsListScreen"
    focus: true
    background: Rectangle { color: page.isLight ? "#FEFEFE" : "#213333" }
    Keys.onEscapePressed: StackView.view.pop()

    StarsListScreen {
        id: screen
        services: page.services
        gender: page.gender
    }
    Component.onCompleted: screen.load()

    header: CatalogAppBar {
        title: page.gender
        isLight: page.isLight
        onBackClicked: page.StackView.view.pop()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: screen.loading
        running: visible
        Material.accent: "#7C4DFF"
    }

    Label {
        objectName: "starsListError"
        anchors.centerIn: parent
        visible: !screen.loading && screen.error.length > 0
        text: screen.error
        font: VelmoStyles.bodyText(undefined, page.isLight).font
        color: VelmoStyles.bodyText(undefined, page.isLight).color
    }

    VelmoListView {
        objectName: "starsList"
        anchors.fill: parent
        visible: !screen.loading && screen.error.length === 0
        model: screen.actors
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string name
            required property string imageUrl
            width: ListView.view.width
            height: 64
            Accessible.name: name
            onClicked: page.Window.window.openActor(name)
            contentItem: RowLayout {
                spacing: 16
                CatalogActorAvatar {
                    imageUrl: row.imageUrl
                    size: 48
                    isLight: page.isLight
                }
                Label {
                    Layout.fillWidth: true
                    text: row.name
                    elide: Text.ElideRight
                    font: VelmoStyles.bodyText(undefined, page.isLight).font
                    color: VelmoStyles.sectionTitle(16, page.isLight).color
                }
            }
            // The thin divider under every row but the last.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 80
                height: 1
                visible: row.index < screen.actors.count - 1
                color: page.isLight ? "#1F000000" : "#1FFFFFFF"
            }
        }
    }
}
