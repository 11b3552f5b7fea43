import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One service's offer: its logo on a white square (or the service's initial in the offer type's
// colour), its name, the type badge, the quality and the price when known, and an outside-link
// mark when the tile opens the service's page. The outline takes the type's colour, faintly.
ItemDelegate {
    id: tile

    required property int index
    required property string serviceName
    required property string logoUrl
    required property string initial
    required property string typeName
    required property string typeColor
    required property string quality
    required property string price
    required property bool opensLink
    property bool isLight: true

    objectName: "streamingOfferTile"
    implicitHeight: 72
    padding: 12
    hoverEnabled: opensLink
    Accessible.name: serviceName + ", " + typeName

    background: Rectangle {
        radius: 12
        color: tile.isLight ? "#FAFAFA" : "#263434"
        border.width: 1
        border.color: Qt.rgba(Qt.color(tile.typeColor).r, Qt.color(tile.typeColor).g, Qt.color(tile.typeColor).b, 0.35)
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 8
            color: "#FFFFFF"
            Image {
                id: logo
                anchors.fill: parent
                anchors.margins: 4
                source: tile.logoUrl
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                sourceSize.width: 96
                sourceSize.height: 96
            }
            Label {
                objectName: "offerInitial"
                anchors.centerIn: parent
                visible: logo.status !== Image.Ready
                text: tile.initial
                font.pixelSize: 24
                font.bold: true
                color: tile.typeColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: tile.serviceName
                font.bold: true
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 6
                Badge { text: tile.typeName; tint: tile.typeColor }
                Badge { visible: tile.quality.length > 0; text: tile.quality; tint: "#2196F3" }
                Label {
                    objectName: "offerPrice"
                    visible: text.length > 0
                    text: tile.price
                    font.bold: true
                }
            }
        }

        Label {
            objectName: "offerOpensLink"
            visible: tile.opensLink
            text: "open_in_new"
            font.family: "Material Icons"
            font.pixelSize: 20
            color: tile.isLight ? "#6B7280" : "#9CA3AF"
        }
    }

    component Badge: Label {
        property color tint
        leftPadding: 6
        rightPadding: 6
        topPadding: 2
        bottomPadding: 2
        font.pixelSize: 11
        font.bold: true
        color: tint
        background: Rectangle { radius: 4; color: Qt.rgba(parent.tint.r, parent.tint.g, parent.tint.b, 0.15) }
    }
}
