import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Availability

// "How to Watch": a sheet from the bottom, at most 85 % of the window, that says where one title
// streams in the chosen country, opens a service's page or the trailer in the browser. The sheet
// goes away for good once closed.
Drawer {
    id: sheet

    required property StreamingAvailabilitySheet controller
    property bool darkMode: false
    readonly property bool isLight: !darkMode
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"

    objectName: "streamingAvailabilitySheet"
    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? Math.min(parent.height * 0.85, content.implicitHeight + 32) : 0
    Material.theme: darkMode ? Material.Dark : Material.Light
    background: Rectangle {
        color: sheet.isLight ? "#FFFFFF" : "#1E2A2A"
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
    }
    // The view goes first: the controller it binds to is deleted once it has closed.
    onClosed: { sheet.destroy(); controller.close() }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 5
            radius: 3
            color: "#8A8F98"
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label { text: "tv"; font.family: "Material Icons"; font.pixelSize: 28; color: "#7C4DFF" }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label { text: "How to Watch"; font: VelmoStyles.sectionTitle(18).font }
                Label {
                    objectName: "availabilityTitle"
                    Layout.fillWidth: true
                    text: sheet.controller.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: sheet.subtleText
                }
            }
            IconButton { objectName: "availabilityClose"; glyph: "close"; tip: "Close"; onClicked: sheet.close() }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.isLight ? "#E5E7EB" : "#2F3F3F" }

        ColumnLayout {
            objectName: "availabilityLoading"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            visible: sheet.controller.loading
            BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible; Material.accent: "#7C4DFF" }
            Label { Layout.alignment: Qt.AlignHCenter; text: "Loading streaming info..."; color: sheet.subtleText }
        }

        ColumnLayout {
            objectName: "availabilityError"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            visible: !sheet.controller.loading && sheet.controller.errorMessage.length > 0
            spacing: 8
            Label { Layout.alignment: Qt.AlignHCenter; text: "info"; font.family: "Material Icons"; font.pixelSize: 40; color: sheet.subtleText }
            Label {
                Layout.fillWidth: true
                text: sheet.controller.errorMessage
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: sheet.controller.errorHint
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: sheet.subtleText
            }
        }

        ScrollView {
            id: panels
            objectName: "availabilityPanels"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: panelColumn.implicitHeight
            visible: !sheet.controller.loading && sheet.controller.errorMessage.length === 0
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: panelColumn
                width: panels.availableWidth
                spacing: 12

                RowLayout {
                    spacing: 8
                    Label { text: "public"; font.family: "Material Icons"; font.pixelSize: 20; color: "#7C4DFF" }
                    Label { text: "Select Country"; font.bold: true }
                }
                ComboBox {
                    id: countryBox
                    objectName: "availabilityCountry"
                    Layout.fillWidth: true
                    model: sheet.controller.countries
                    textRole: "name"
                    valueRole: "code"
                    currentIndex: sheet.controller.selectedCountryIndex
                    displayText: currentIndex >= 0 ? model[currentIndex].flag + "  " + model[currentIndex].name : ""
                    delegate: ItemDelegate {
                        required property var modelData
                        required property int index
                        width: ListView.view ? ListView.view.width : 0
                        text: modelData.flag + "  " + modelData.name
                        highlighted: countryBox.highlightedIndex === index
                    }
                    onActivated: (index) => sheet.controller.selectCountry(model[index].code)
                }

                RowLayout {
                    Layout.topMargin: 8
                    spacing: 8
                    Label { text: "play_circle"; font.family: "Material Icons"; font.pixelSize: 20; color: "#7C4DFF" }
                    Label { text: "Streaming Platforms"; font.bold: true }
                }
                Repeater {
                    objectName: "availabilityOffers"
                    model: sheet.controller.offers
                    delegate: StreamingOfferTile {
                        Layout.fillWidth: true
                        isLight: sheet.isLight
                        onClicked: sheet.controller.openOffer(index)
                    }
                }
                ColumnLayout {
                    objectName: "availabilityNoOffers"
                    Layout.fillWidth: true
                    visible: !sheet.controller.hasOffers
                    spacing: 4
                    Label { Layout.alignment: Qt.AlignHCenter; text: "tv_off"; font.family: "Material Icons"; font.pixelSize: 36; color: sheet.subtleText }
                    Label { Layout.alignment: Qt.AlignHCenter; text: "Not available in this country" }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        visible: text.length > 0
                        text: sheet.controller.noOffersHint
                        color: sheet.subtleText
                    }
                }

                Button {
                    id: trailerButton
                    objectName: "availabilityTrailer"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: sheet.controller.hasTrailer
                    text: "Watch Trailer on YouTube"
                    Material.background: "#E53935"
                    contentItem: Item {
                        implicitWidth: trailerLabel.implicitWidth
                        implicitHeight: trailerLabel.implicitHeight
                        Row {
                            id: trailerLabel
                            anchors.centerIn: parent
                            spacing: 8
                            Label {
                                text: "play_arrow"
                                font.family: "Material Icons"
                                font.pixelSize: 22
                                color: "#FFFFFF"
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Label {
                                text: trailerButton.text
                                font.bold: true
                                color: "#FFFFFF"
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    onClicked: sheet.controller.openTrailer()
                }
            }
        }
    }
}
