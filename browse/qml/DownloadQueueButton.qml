import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// The floating button to the download queue: a download icon with the number of running
// downloads in a badge, and how many wait or run.
RoundButton {
    id: button

    property int activeDownloads
    property string label

    objectName: "downloadQueueButton"
    leftPadding: 20
    rightPadding: 20
    topPadding: 14
    bottomPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    background: Rectangle {
        radius: height / 2
        color: button.down ? "#6A3DE8" : "#7C4DFF"
        border.width: button.visualFocus ? 2 : 0
        border.color: "#FFFFFF"
    }

    contentItem: RowLayout {
        spacing: 8
        Item {
            implicitWidth: 24
            implicitHeight: 24
            Label {
                anchors.centerIn: parent
                text: "download"
                font.family: "Material Icons"
                font.pixelSize: 24
                color: "#FFFFFF"
            }
            CountBadge {
                objectName: "activeDownloadsBadge"
                visible: button.activeDownloads > 0
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -8
                anchors.topMargin: -8
                implicitHeight: 18
                fill: "#F44336"
                text: button.activeDownloads
            }
        }
        Label {
            text: button.label
            color: "#FFFFFF"
            font.weight: Font.DemiBold
        }
    }
}
