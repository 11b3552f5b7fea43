import QtQuick
import QtQuick.Controls
import Velmo
import Velmo.Ui

// A horizontal strip: the drawer on the left, the current screen on a card on the right. The
// drawer stays put while the screen slides over it; DrawerUserController does the arithmetic.
FocusScope {
    id: view

    property real drawerWidth: width * 0.75
    property int selectedIndex: NavigationHomeScreen.HOME
    property bool darkMode: false
    required property AppServices services
    // The current screen goes inside the card.
    default property alias screen: screenSlot.data

    signal drawerSelect(int index)
    signal themeToggle()

    readonly property color iconColor: darkMode ? "#FFFFFF" : "#313A44"
    readonly property int buttonSize: 56 - 8

    DrawerUserController {
        id: controller
        objectName: "drawerController"
        drawerWidth: view.drawerWidth
        onScrollRequested: (target, animated) => {
            scrollAnimation.stop()
            if (animated) {
                scrollAnimation.to = target
                scrollAnimation.start()
            } else {
                strip.contentX = target
            }
        }
        onDrawerSelect: index => view.drawerSelect(index)
        onIsOpenChanged: {
            if (isOpen)
                drawerView.focusEntries()
            else
                screenSlot.forceActiveFocus()
        }
    }

    Keys.onEscapePressed: event => {
        event.accepted = controller.isOpen
        controller.close()
    }

    Flickable {
        id: strip
        objectName: "drawerStrip"
        anchors.fill: parent
        contentWidth: view.drawerWidth + width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        onContentXChanged: controller.scrollPosition = contentX
        onDragStarted: {
            scrollAnimation.stop()
            controller.beginDrag()
        }
        // The strip settles on a page instead of coasting (after the release has been handled,
        // so that the flick it starts can be stopped).
        onDragEnded: Qt.callLater(() => {
            strip.cancelFlick()
            controller.endDrag(strip.width)
        })

        NumberAnimation {
            id: scrollAnimation
            target: strip
            property: "contentX"
            duration: 400
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1.0, 1.0] // fast-out-slow-in
        }

        HomeDrawerView {
            id: drawerView
            objectName: "homeDrawer"
            x: strip.contentX
            // Fully covered by the screen while closed: hidden then, so that Tab and the arrow
            // keys cannot reach entries nobody can see.
            visible: controller.scrollPosition < Math.floor(view.drawerWidth)
            width: view.drawerWidth
            height: strip.height
            darkMode: view.darkMode
            services: view.services
            selectedIndex: view.selectedIndex
            onSelect: index => controller.selectEntry(index)
        }

        Item {
            id: card
            x: view.drawerWidth
            width: strip.width
            height: strip.height

            // Soft shadow (#3A5160 at 60 %, blur 24) to the drawer's side, in a few fading layers.
            Repeater {
                model: 4
                Rectangle {
                    required property int index
                    readonly property real spread: 24 / 2 * (index + 1) / 4
                    x: -spread
                    y: -spread
                    width: card.width + 2 * spread
                    height: card.height + 2 * spread
                    radius: spread
                    color: Qt.rgba(0x3A / 255, 0x51 / 255, 0x60 / 255, 0.6 / 4 / (index + 1))
                }
            }

            Rectangle {
                anchors.fill: parent
                color: view.darkMode ? "#213333" : "#FFFFFF"
            }

            FocusScope {
                id: screenSlot
                anchors.fill: parent
                focus: true
                enabled: !controller.isOpen
            }

            // While the drawer is open the screen ignores input; a tap on it closes the drawer.
            MouseArea {
                objectName: "coveredScreen"
                anchors.fill: parent
                enabled: controller.isOpen
                onClicked: controller.close()
            }

            ToolButton {
                id: menuButton
                objectName: "menuButton"
                x: 8
                y: 8
                width: view.buttonSize
                height: view.buttonSize
                focusPolicy: Qt.StrongFocus
                Accessible.name: controller.isOpen ? "Close menu" : "Open menu"
                onClicked: {
                    // Take the keyboard away from any text field first.
                    menuButton.forceActiveFocus()
                    controller.onDrawerClick()
                }

                contentItem: Item {
                    // Arrow (open) turns into the menu symbol (closed) as the drawer slides.
                    rotation: (1 - controller.menuIconValue) * 180
                    Label {
                        anchors.centerIn: parent
                        text: "menu"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: view.iconColor
                        opacity: controller.menuIconValue
                    }
                    Label {
                        anchors.centerIn: parent
                        text: "arrow_forward"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                        color: view.iconColor
                        opacity: 1 - controller.menuIconValue
                    }
                }
            }

            ToolButton {
                objectName: "themeButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 8
                width: view.buttonSize
                height: view.buttonSize
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Switch theme"
                onClicked: view.themeToggle()

                contentItem: Label {
                    text: view.darkMode ? "light_mode" : "dark_mode"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: view.iconColor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    NoticeBar {
        objectName: "drawerNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: drawerView.notice
        onDismissed: drawerView.dismissNotice()
    }
}
