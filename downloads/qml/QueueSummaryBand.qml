import QtQuick
import QtQuick.Controls

// Four columns spread evenly over the queue: an icon, a number and a label each, with a thin line
// under the band.
Rectangle {
    id: band

    // label, count, icon and color of each column
    required property var columns
    property bool isLight: true

    objectName: "queueSummary"
    implicitHeight: row.implicitHeight + 24
    color: isLight ? "#FFFFFF" : "#213333"

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: band.columns
            Column {
                required property var modelData
                objectName: "summary_" + modelData.label
                width: row.width / 4
                spacing: 2
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData.icon
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: modelData.color
                }
                Label {
                    objectName: "summaryCount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData.count
                    font.pixelSize: 18
                    font.bold: true
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData.label
                    font.pixelSize: 11
                    color: "#8A8F98"
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: band.isLight ? "#E0E0E0" : "#424242"
    }
}
