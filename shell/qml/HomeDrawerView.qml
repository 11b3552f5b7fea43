import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo
import Velmo.Ui

// The drawer's content: header, the main screens (the selected one highlighted), the
// "Reset Preferences" tile while a portal sign-in is saved, and the version line.
Rectangle {
    id: view

    property bool darkMode: false
    required property AppServices services
    property alias selectedIndex: drawer.selectedIndex
    readonly property alias notice: drawer.notice
    readonly property bool isLight: !darkMode
    signal select(int index)

    function focusEntries() {
        entries.forceActiveFocus()
    }
    function dismissNotice() {
        drawer.dismissNotice()
    }

    color: darkMode ? "#0B111B" : "#FFFFFF"

    HomeDrawer {
        id: drawer
        objectName: "homeDrawerModel"
        services: view.services
        onEntryChosen: index => view.select(index)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 16

        GlassCard {
            Layout.fillWidth: true
            Layout.preferredHeight: header.implicitHeight + 40
            highlight: true
            isLight: view.isLight

            RowLayout {
                id: header
                anchors.fill: parent
                anchors.margins: 20
                spacing: 16

                Rectangle {
                    Layout.preferredWidth: 56
                    Layout.preferredHeight: 56
                    radius: 28
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#0D6EFD" }
                        GradientStop { position: 1; color: "#1F51FF" }
                    }
                    Label {
                        anchors.centerIn: parent
                        text: "tv"
                        font.family: "Material Icons"
                        font.pixelSize: 28
                        color: "#FFFFFF"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        Layout.fillWidth: true
                        text: "Velmo Player"
                        font: VelmoStyles.sectionTitle(18, view.isLight).font
                        color: VelmoStyles.sectionTitle(18, view.isLight).color
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Navigate your playlists and watchlists"
                        font: VelmoStyles.bodyText(undefined, view.isLight).font
                        color: VelmoStyles.bodyText(undefined, view.isLight).color
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        ListView {
            id: entries
            objectName: "drawerEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            boundsBehavior: Flickable.DragAndOvershootBounds
            keyNavigationEnabled: true
            activeFocusOnTab: true
            model: drawer

            delegate: ItemDelegate {
                id: entry
                // "icon" would clash with the button's own icon, so the roles are read from model.
                required property var model
                readonly property bool selected: model.selected
                readonly property int drawerIndex: model.drawerIndex

                objectName: "drawerEntry_" + drawerIndex
                width: ListView.view.width
                height: 52
                focus: ListView.isCurrentItem
                onClicked: drawer.navigationtoScreen(drawerIndex)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()

                background: Rectangle {
                    radius: 18
                    color: entry.selected ? (view.isLight ? Qt.rgba(0x21 / 255, 0x96 / 255, 0xF3 / 255, 0.10)
                                                          : Qt.rgba(1, 1, 1, 0.08))
                                          : entry.down ? Qt.rgba(0.5, 0.5, 0.5, 0.10) : "transparent"
                    border.width: entry.activeFocus ? 2 : 0
                    border.color: "#0D6EFD"
                }
                contentItem: RowLayout {
                    spacing: 16
                    Label {
                        text: entry.model.icon
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: entry.selected ? "#0D6EFD"
                                              : view.isLight ? "#757575" : Qt.rgba(1, 1, 1, 0.54)
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.model.label
                        font.pixelSize: 16
                        font.weight: entry.selected ? Font.DemiBold : Font.Normal
                        elide: Text.ElideRight
                        color: entry.selected ? (view.isLight ? "#0D6EFD" : "#FFFFFF")
                                              : view.isLight ? Qt.rgba(0, 0, 0, 0.87) : Qt.rgba(1, 1, 1, 0.70)
                    }
                    Label {
                        visible: entry.selected
                        text: "chevron_right"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: view.isLight ? "#0D6EFD" : Qt.rgba(1, 1, 1, 0.70)
                    }
                }
            }
        }

        SubtleOutlineCard {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            visible: drawer.configured
            isLight: view.isLight

            ItemDelegate {
                id: reset
                objectName: "resetPreferences"
                anchors.fill: parent
                focusPolicy: Qt.StrongFocus
                onClicked: drawer.resetPreferences()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                background: Rectangle {
                    radius: 20
                    color: reset.down ? Qt.rgba(0.5, 0.5, 0.5, 0.10) : "transparent"
                    border.width: reset.activeFocus ? 2 : 0
                    border.color: "#0D6EFD"
                }
                contentItem: RowLayout {
                    spacing: 16
                    Label {
                        text: "restore"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: view.isLight ? "#757575" : Qt.rgba(1, 1, 1, 0.54)
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Reset Preferences"
                        font.pixelSize: 16
                        color: view.isLight ? Qt.rgba(0, 0, 0, 0.87) : Qt.rgba(1, 1, 1, 0.70)
                    }
                }
            }
        }

        SubtleOutlineCard {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            isLight: view.isLight

            Label {
                objectName: "versionLine"
                anchors.fill: parent
                anchors.leftMargin: 16
                verticalAlignment: Text.AlignVCenter
                text: drawer.versionText
                font: VelmoStyles.bodyText(undefined, view.isLight).font
                color: VelmoStyles.bodyText(undefined, view.isLight).color
            }
        }
    }
}
