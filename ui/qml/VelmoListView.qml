import QtQuick
import QtQuick.Controls
import Velmo.Ui

// A ListView with the application's scrolling feel: the mouse drags it like a finger, its ends
// bounce, it shows the platform scroll bar along its axis, and the mouse wheel glides.
ListView {
    id: view

    readonly property alias smoothWheel: wheel

    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar {
        policy: view.orientation === ListView.Vertical ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }
    ScrollBar.horizontal: ScrollBar {
        policy: view.orientation === ListView.Horizontal ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }

    SmoothWheel { id: wheel }
}
