import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// "Your Playlists" with its introduction; closing it hides it for good.
GlassCard {
    id: hero

    signal dismissed()

    objectName: "heroHeader"
    highlight: true
    implicitHeight: content.implicitHeight + 48

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: "Your Playlists"
                font: VelmoStyles.headlineMedium.font
                color: VelmoStyles.sectionTitle(24, hero.isLight).color
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: "Paste your M3U URL or Code to playback your personal content."
                font: VelmoStyles.bodyText(undefined, hero.isLight).font
                color: VelmoStyles.bodyText(undefined, hero.isLight).color
                wrapMode: Text.Wrap
            }
        }
        ToolButton {
            objectName: "heroClose"
            Layout.alignment: Qt.AlignTop
            text: "close"
            font.family: "Material Icons"
            font.capitalization: Font.MixedCase
            font.pixelSize: 20
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Close"
            onClicked: hero.dismissed()
        }
    }
}
