import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// Stands in for the saved playlists while there are none.
SubtleOutlineCard {
    id: empty

    objectName: "noPlaylists"
    implicitHeight: content.implicitHeight + 48

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "library_music"
            font.family: "Material Icons"
            font.pixelSize: 48
            color: "#1F51FF"
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "No playlists yet"
            font: VelmoStyles.sectionTitle(18, empty.isLight).font
            color: VelmoStyles.sectionTitle(18, empty.isLight).color
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Tap the plus button to add your first playlist. We will keep it pinned here for you."
            font: VelmoStyles.bodyText(undefined, empty.isLight).font
            color: VelmoStyles.bodyText(undefined, empty.isLight).color
            wrapMode: Text.Wrap
        }
    }
}
