import QtQuick
import QtQuick.Controls

// Stands in for a main screen whose own view has not landed yet: an empty page with its title.
Rectangle {
    property string title
    property bool darkMode: false

    color: darkMode ? "#213333" : "#FEFEFE"

    Label {
        objectName: "screenTitle"
        anchors.centerIn: parent
        text: parent.title
        font.pixelSize: 24
        font.weight: Font.Bold
        font.letterSpacing: 0.27
        color: parent.darkMode ? "#FFFFFF" : "#17262A"
    }
}
