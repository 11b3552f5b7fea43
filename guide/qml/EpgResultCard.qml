import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// One programme found: the channel's logo (a TV icon without one), the channel, the category tag,
// the title, the description, the start, the number of streams and, with streams, "More". A tap
// asks for the streams.
VelmoCard {
    id: card

    property string tvgLogo
    property string tvgName
    property string categoryName
    property string title
    property string description
    property string startText
    property int variantCount
    property bool isLight: true
    readonly property color fill: isLight ? "#FEFEFE" : "#313A44"
    readonly property color quiet: isLight ? "#5F6B73" : "#B0BEC5"
    signal openRequested()

    objectName: "epgResultCard"
    implicitHeight: texts.implicitHeight + 32
    decoration: {
        const soft = VelmoStyles.subtleOutlineCard(isLight)
        soft.radius = 16
        soft.fill = fill
        return soft
    }

    ItemDelegate {
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        Accessible.name: card.title
        background: Rectangle {
            radius: 16
            color: parent.visualFocus ? "#227C4DFF" : parent.down ? "#1A000000" : "transparent"
        }
        onClicked: card.openRequested()
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 42
            implicitHeight: 42
            Image {
                id: logo
                objectName: "epgResultLogo"
                anchors.fill: parent
                source: card.tvgLogo
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            Label {
                objectName: "epgResultTvIcon"
                anchors.centerIn: parent
                visible: card.tvgLogo.length === 0 || logo.status === Image.Error
                text: "tv"
                font.family: "Material Icons"
                font.pixelSize: 32
                color: "#7C4DFF"
            }
        }

        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "epgResultChannel"
                    Layout.fillWidth: true
                    text: card.tvgName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: card.quiet
                }
                Label {
                    objectName: "epgResultCategory"
                    text: card.categoryName
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 2
                    bottomPadding: 2
                    font.pixelSize: 12
                    color: "#7C4DFF"
                    background: Rectangle { radius: 8; color: "#227C4DFF" }
                }
            }
            Label {
                objectName: "epgResultTitle"
                Layout.fillWidth: true
                text: card.title
                font.bold: true
                font.pixelSize: 16
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: card.isLight ? "#17262A" : "#FFFFFF"
            }
            Label {
                objectName: "epgResultDescription"
                Layout.fillWidth: true
                visible: card.description.length > 0
                text: card.description
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: card.quiet
            }
            RowLayout {
                visible: card.startText.length > 0
                spacing: 4
                Label { text: "schedule"; font.family: "Material Icons"; font.pixelSize: 16; color: card.quiet }
                Label { objectName: "epgResultStart"; text: card.startText; color: card.quiet }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "epgResultStreams"
                    text: "Available Streams: " + card.variantCount
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 2
                    bottomPadding: 2
                    font.pixelSize: 12
                    color: "#FFFFFF"
                    background: Rectangle { radius: 8; color: "#43A047" }
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "epgResultMore"
                    visible: card.variantCount > 0
                    flat: true
                    text: "More"
                    font.capitalization: Font.MixedCase
                    onClicked: card.openRequested()
                }
            }
        }
    }
}
