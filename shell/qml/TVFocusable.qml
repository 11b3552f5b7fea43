import QtQuick

// Makes one element focusable for the keyboard and the remote, for TV layouts: while focused it
// grows to focusedScale and shows its decoration (both over animationDuration, easing out). A tap,
// or Enter, Return or Select while it holds the focus, emits select(); other keys pass on.
// The child goes inside; the focusable takes its size unless given one.
Item {
    id: focusable

    // TVNavigationWrapper looks for this to find the nearest enclosing focusable.
    readonly property bool tvFocusable: true
    property bool autofocus: false
    property int animationDuration: 200
    property real focusedScale: 1.05
    // Drawn over the child while focused; a rounded outline unless replaced.
    property Component focusedDecoration: Rectangle {
        color: "transparent"
        radius: 12
        border.width: 3
        border.color: "#0D6EFD"
    }
    readonly property bool hasFocus: activeFocus

    signal select()

    default property alias content: slot.data

    implicitWidth: slot.childrenRect.width
    implicitHeight: slot.childrenRect.height
    activeFocusOnTab: true
    scale: activeFocus ? focusedScale : 1.0

    Behavior on scale {
        NumberAnimation {
            duration: focusable.animationDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0] // ease-out
        }
    }

    Component.onCompleted: {
        if (autofocus)
            forceActiveFocus()
    }

    // Only while the focusable itself holds the focus: a focused control inside keeps its own
    // action (the navigation wrapper presses it).
    Keys.onPressed: event => {
        if (focusable.activeFocus
                && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select)) {
            event.accepted = true
            focusable.select()
        } else {
            event.accepted = false
        }
    }

    Item {
        id: slot
        anchors.fill: parent
    }

    TapHandler {
        onTapped: focusable.select()
    }

    Loader {
        anchors.fill: parent
        z: 1
        sourceComponent: focusable.focusedDecoration
        opacity: focusable.activeFocus ? 1 : 0
        active: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: focusable.animationDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
            }
        }
    }
}
