import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// A single entry outside a live group, such as a film: poster, title, quality and size, the
// number of versions, favourite and download.
ItemDelegate {
    id: card

    required property Item entry
    signal activated()
    signal favoriteToggled()
    signal downloadRequested()

    objectName: "itemCard"
    implicitHeight: 132
    padding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: entry.title
    onClicked: activated()
    background: SubtleOutlineCard { isLight: card.entry.isLight }

    contentItem: RowLayout {
        spacing: 12
        Poster {
            Layout.preferredWidth: 72
            Layout.preferredHeight: 108
            source: card.entry.logo
            placeholder: "movie"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Label {
                Layout.fillWidth: true
                text: card.entry.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: VelmoStyles.sectionTitle(16, card.entry.isLight).font
                color: VelmoStyles.sectionTitle(16, card.entry.isLight).color
            }
            FileDetails { entry: card.entry; showWarning: false }
            Label {
                objectName: "versionsText"
                visible: text.length > 0
                text: card.entry.versionsText
                font: VelmoStyles.bodyText(undefined, card.entry.isLight).font
                color: "#1F51FF"
            }
        }
        IconButton {
            objectName: "favoriteButton"
            glyph: card.entry.favorite ? "favorite" : "favorite_border"
            tip: card.entry.favorite ? "Remove from favorites" : "Add to favorites"
            Material.foreground: card.entry.favorite ? "#E53935" : card.Material.foreground
            onClicked: card.favoriteToggled()
        }
        IconButton {
            objectName: "downloadButton"
            glyph: "download"
            tip: "Download"
            onClicked: card.downloadRequested()
        }
    }
}
