import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// "Continue Watching": one card per unfinished item, newest first, with "Clear All".
ColumnLayout {
    id: row

    required property VelmoHomeScreen controller
    property bool isLight: false
    signal clearAllRequested()

    objectName: "continueWatching"
    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: "Continue Watching"
            font: VelmoStyles.sectionTitle(18, row.isLight).font
            color: VelmoStyles.sectionTitle(18, row.isLight).color
        }
        Button {
            objectName: "clearAllButton"
            text: "Clear All"
            flat: true
            focusPolicy: Qt.StrongFocus
            onClicked: row.clearAllRequested()
        }
    }

    VelmoListView {
        objectName: "continueWatchingList"
        Layout.fillWidth: true
        Layout.preferredHeight: 200
        orientation: ListView.Horizontal
        spacing: 16
        clip: true
        model: row.controller.continueWatching
        delegate: ContinueWatchingCard {
            isLight: row.isLight
            onResumeRequested: row.controller._resumeWatching(index)
            onRemoveRequested: row.controller._removeFromContinueWatching(source)
        }
    }
}
