import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui

// The app bar of a catalog page: back, and the page's title.
ToolBar {
    id: bar

    property string title
    property bool isLight: true

    signal backClicked()

    Material.elevation: 0
    Material.foreground: isLight ? "#212121" : "#FFFFFF"
    background: Rectangle {
        implicitHeight: 56
        color: bar.isLight ? "#FFFFFF" : "#213333"
    }
    RowLayout {
        anchors.fill: parent
        IconButton {
            objectName: "pageBack"
            glyph: "arrow_back"
            tip: "Back"
            onClicked: bar.backClicked()
        }
        Label {
            Layout.fillWidth: true
            text: bar.title
            font: VelmoStyles.sectionTitle(18, bar.isLight).font
            color: VelmoStyles.sectionTitle(18, bar.isLight).color
            elide: Text.ElideRight
        }
    }
}
