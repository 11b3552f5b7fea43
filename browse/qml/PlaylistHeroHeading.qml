import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// "Your playlist" with the number of items; dismissed once, it stays away on every playlist.
GlassCard {
    id: hero

    property int itemCount
    signal dismissed()

    objectName: "playlistHero"
    highlight: true
    implicitHeight: content.implicitHeight + 32

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                spacing: 10
                Label {
                    text: "Your playlist"
                    font: VelmoStyles.sectionTitle(20, hero.isLight).font
                    color: VelmoStyles.sectionTitle(20, hero.isLight).color
                }
                Rectangle {
                    implicitWidth: countText.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: "#1F51FF"
                    Label {
                        id: countText
                        objectName: "heroItemCount"
                        anchors.centerIn: parent
                        text: hero.itemCount + " items"
                        color: "#FFFFFF"
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: "We have sorted your playlist into categories for better experience."
                wrapMode: Text.Wrap
                font: VelmoStyles.bodyText(undefined, hero.isLight).font
                color: VelmoStyles.bodyText(undefined, hero.isLight).color
            }
        }
        IconButton {
            objectName: "playlistHeroClose"
            Layout.alignment: Qt.AlignTop
            glyph: "close"
            tip: "Dismiss"
            onClicked: hero.dismissed()
        }
    }
}
