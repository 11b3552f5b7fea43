import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo

// A page for what a coming version opens (a playlist's channels, the player): its title, a line
// saying what will be there, and the way back.
Page {
    id: page

    property string message

    objectName: "pendingFeaturePage"
    focus: true
    Keys.onEscapePressed: StackView.view.pop()

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "pageBack"
                text: "arrow_back"
                font.family: "Material Icons"
                font.capitalization: Font.MixedCase
                font.pixelSize: 22
                Accessible.name: "Back"
                onClicked: page.StackView.view.pop()
            }
            Label {
                Layout.fillWidth: true
                text: page.title
                elide: Text.ElideRight
                font: VelmoStyles.sectionTitle(18).font
            }
        }
    }

    Label {
        objectName: "pendingMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: page.message
        font: VelmoStyles.bodyLarge.font
    }
}
