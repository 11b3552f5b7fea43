import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Downloads

// The download queue: a summary band over one card per task, live as the downloads run, with
// cancel, retry and clearing the finished tasks.
Page {
    id: page

    required property DownloadServices services
    readonly property alias controller: screen
    readonly property bool isLight: Material.theme !== Material.Dark

    objectName: "downloadQueueScreen"
    focus: true
    background: Rectangle { color: page.isLight ? "#FEFEFE" : "#213333" }
    Keys.onEscapePressed: StackView.view.pop()

    VelmoDownloadQueueScreen {
        id: screen
        services: page.services
    }

    header: ToolBar {
        Material.elevation: 0
        Material.foreground: page.isLight ? "#212121" : "#FFFFFF"
        background: Rectangle {
            implicitHeight: 56
            color: page.isLight ? "#FFFFFF" : "#213333"
        }
        RowLayout {
            anchors.fill: parent
            IconButton {
                objectName: "pageBack"
                glyph: "arrow_back"
                tip: "Back"
                onClicked: page.StackView.view.pop()
            }
            Label {
                Layout.fillWidth: true
                text: "Download Queue"
                font: VelmoStyles.sectionTitle(18, page.isLight).font
                color: VelmoStyles.sectionTitle(18, page.isLight).color
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "clearCompletedButton"
                visible: !screen.empty
                glyph: "clear_all"
                tip: "Clear completed"
                onClicked: clearDialog.get().open()
            }
        }
    }

    ColumnLayout {
        objectName: "emptyQueueView"
        anchors.centerIn: parent
        visible: screen.empty
        spacing: 8
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "download"
            font.family: "Material Icons"
            font.pixelSize: 80
            color: "#9E9E9E"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "No downloads in queue"
            font: VelmoStyles.sectionTitle(18, page.isLight).font
            color: VelmoStyles.sectionTitle(18, page.isLight).color
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Downloads will appear here"
            font: VelmoStyles.bodyText(undefined, page.isLight).font
            color: VelmoStyles.bodyText(undefined, page.isLight).color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !screen.empty
        spacing: 0

        QueueSummaryBand {
            Layout.fillWidth: true
            columns: screen.summary
            isLight: page.isLight
        }

        VelmoListView {
            objectName: "downloadTasks"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            topMargin: 12
            bottomMargin: 12
            model: screen.tasks
            delegate: DownloadTaskCard {
                x: 16
                width: ListView.view.width - 32
                isLight: page.isLight
                onCancelRequested: screen.cancel(taskId)
                onRetryRequested: screen.retry(taskId)
            }
        }
    }

    LazyPopup {
        id: clearDialog
        sourceComponent: ConfirmDialog {
            objectName: "clearQueueDialog"
            title: "Clear Queue"
            message: "Clear all completed and failed downloads?"
            confirmText: "Clear"
            onConfirmed: screen.clearCompleted()
        }
    }
}
