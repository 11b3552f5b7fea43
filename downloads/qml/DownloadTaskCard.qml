import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// One task of the queue: its status icon, name and status line, the action that applies (cancel,
// retry, or a check mark when done), the progress while it downloads, and its error.
Pane {
    id: card

    required property string taskId
    required property string name
    required property string status
    required property string statusLine
    required property string statusIcon
    required property string statusColor
    required property real progress
    required property string percentText
    required property string transferLine
    required property string errorText
    required property bool canCancel
    required property bool canRetry
    property bool isLight: true
    readonly property bool downloading: status === "downloading"
    signal cancelRequested()
    signal retryRequested()

    objectName: "downloadTask"
    padding: 12
    background: Rectangle {
        radius: 12
        color: card.isLight ? "#FFFFFF" : "#213333"
        border.color: card.isLight ? "#E0E0E0" : "#2F4747"
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label {
                text: card.statusIcon
                font.family: "Material Icons"
                font.pixelSize: 32
                color: card.statusColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: card.name
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: VelmoStyles.sectionTitle(15, card.isLight).font
                    color: VelmoStyles.sectionTitle(15, card.isLight).color
                }
                Label {
                    objectName: "statusLine"
                    text: card.statusLine
                    color: card.statusColor
                }
            }
            IconButton {
                objectName: "cancelTask"
                visible: card.canCancel
                glyph: "close"
                tip: "Cancel"
                onClicked: card.cancelRequested()
            }
            IconButton {
                objectName: "retryTask"
                visible: card.canRetry
                glyph: "refresh"
                tip: "Retry"
                onClicked: card.retryRequested()
            }
            Label {
                visible: card.status === "completed"
                text: "check"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: card.statusColor
            }
        }

        ProgressBar {
            Layout.fillWidth: true
            visible: card.downloading
            value: card.progress
            Material.accent: "#7C4DFF"
        }

        RowLayout {
            Layout.fillWidth: true
            visible: card.downloading
            Label { objectName: "percentText"; text: card.percentText }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "transferLine"
                text: card.transferLine
                color: "#7C4DFF"
                font.weight: Font.DemiBold
            }
        }

        Label {
            objectName: "taskError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.errorText
            color: "#F44336"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
