import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// A card that opens to show its content rows below it: a season, a catch-up channel or show, the
// special events of a channel, or live channels sharing one guide channel.
ItemDelegate {
    id: card

    required property Item entry
    readonly property bool isSeason: entry.kind === "seasonCard"
    readonly property bool hasPoster: isSeason || entry.kind === "catchupShowCard" || entry.kind === "groupedChannelCard"
    signal activated()
    signal downloadRequested()
    // A secondary click or the menu key: the channel's schedule (grouped live channels only).
    signal scheduleRequested()

    objectName: entry.kind
    implicitHeight: hasPoster ? 96 : 68
    padding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: entry.title
    onClicked: activated()
    Keys.onMenuPressed: scheduleRequested()
    TapHandler { acceptedButtons: Qt.RightButton; onTapped: card.scheduleRequested() }
    background: SubtleOutlineCard { isLight: card.entry.isLight }

    contentItem: RowLayout {
        spacing: 12
        Poster {
            Layout.preferredWidth: card.hasPoster ? 72 : 44
            Layout.preferredHeight: card.hasPoster ? 72 : 44
            source: card.entry.logo
            placeholder: card.entry.kind === "specialEventCard" ? "event" : "tv"
            fillMode: card.entry.kind === "groupedChannelCard" ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: card.entry.title
                    elide: Text.ElideRight
                    font: VelmoStyles.sectionTitle(16, card.entry.isLight).font
                    color: VelmoStyles.sectionTitle(16, card.entry.isLight).color
                }
                CountBadge { objectName: "cardBadge"; text: card.entry.badge; visible: text.length > 0 }
            }
            Label {
                visible: text.length > 0
                text: card.entry.subtitle
                elide: Text.ElideRight
                font: VelmoStyles.bodyText(undefined, card.entry.isLight).font
                color: VelmoStyles.bodyText(undefined, card.entry.isLight).color
            }
            Label {
                objectName: "cardDetail"
                visible: text.length > 0
                text: card.entry.detail
                font: VelmoStyles.bodyText(undefined, card.entry.isLight).font
                color: VelmoStyles.bodyText(undefined, card.entry.isLight).color
            }
        }
        IconButton {
            objectName: "downloadSeason"
            visible: card.isSeason
            glyph: "download"
            tip: "Download season"
            onClicked: card.downloadRequested()
        }
        Label {
            text: card.entry.expanded ? "expand_less" : "expand_more"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#8A8F98"
        }
    }
}
