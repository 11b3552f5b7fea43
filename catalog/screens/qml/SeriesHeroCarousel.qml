import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// The latest series as pages swiped sideways, each a picture with its title and "Watch Now",
// and dots under them (at most 8; the last stands for every later page). No items: no space.
ColumnLayout {
    id: carousel

    property var model
    property bool isLight: true
    readonly property int count: model ? model.count : 0
    readonly property alias currentIndex: pager.currentIndex

    signal opened(int row)

    visible: count > 0
    spacing: 8

    ListView {
        id: pager
        objectName: "heroPager"
        Layout.fillWidth: true
        implicitHeight: 190
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: width * 0.04
        preferredHighlightEnd: width * 0.96
        spacing: 8
        clip: true
        model: carousel.model
        delegate: AbstractButton {
            id: page
            required property int index
            required property string title
            required property string pictureUrl
            width: pager.width * 0.92
            height: pager.height
            onClicked: carousel.opened(index)

            background: Rectangle {
                radius: 16
                color: carousel.isLight ? "#D9DCE1" : "#2E4747"
                clip: true
                Image {
                    anchors.fill: parent
                    source: page.pictureUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: width
                    visible: status === Image.Ready
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    gradient: Gradient {
                        GradientStop { position: 0.4; color: "transparent" }
                        GradientStop { position: 1.0; color: "#CC000000" }
                    }
                }
            }
            contentItem: ColumnLayout {
                spacing: 8
                Item { Layout.fillHeight: true }
                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    text: page.title
                    color: "#FFFFFF"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Button {
                    Layout.leftMargin: 16
                    Layout.bottomMargin: 12
                    text: "Watch Now"
                    font.capitalization: Font.MixedCase
                    Material.background: "#EDE7F6"
                    Material.foreground: "#311B92"
                    onClicked: carousel.opened(page.index)
                }
            }
        }
    }

    Row {
        objectName: "heroDots"
        Layout.alignment: Qt.AlignHCenter
        spacing: 6
        Repeater {
            model: Math.min(carousel.count, 8)
            Rectangle {
                required property int index
                readonly property bool current: index === Math.min(pager.currentIndex, 7)
                anchors.verticalCenter: parent.verticalCenter
                width: current ? 10 : 6
                height: width
                radius: width / 2
                color: current ? "#7C4DFF" : carousel.isLight ? "#C9CCD1" : "#4B6363"
            }
        }
    }
}
