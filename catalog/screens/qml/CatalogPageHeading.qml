import QtQuick
import QtQuick.Controls
import Velmo.Ui

// The top of a catalog home screen: its app bar when pushed as a page, else its centred heading.
Item {
    id: heading

    property string title
    property bool pushed: false
    property bool isLight: true

    signal backClicked()

    implicitHeight: pushed ? bar.implicitHeight : 64
    CatalogAppBar {
        id: bar
        anchors.fill: parent
        visible: heading.pushed
        title: heading.title
        isLight: heading.isLight
        onBackClicked: heading.backClicked()
    }
    Label {
        anchors.centerIn: parent
        visible: !heading.pushed
        text: heading.title
        font.pixelSize: 24
        font.weight: Font.Bold
        color: heading.isLight ? "#17262A" : "#FFFFFF"
    }
}
