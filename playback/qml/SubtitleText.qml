import QtQuick

// The engine's current subtitle line, drawn by the application rather than by libmpv: white on
// black at 170/255, centred. Placed by its parent (16 px from the sides, 24 px above the bottom).
Item {
    id: subtitle

    property string text

    visible: text.length > 0
    implicitHeight: line.implicitHeight

    Rectangle {
        anchors.centerIn: line
        width: line.contentWidth + 8
        height: line.contentHeight
        color: Qt.rgba(0, 0, 0, 170 / 255)
    }

    Text {
        id: line
        objectName: "subtitleLine"
        width: parent.width
        text: subtitle.text
        textFormat: Text.PlainText
        color: "#FFFFFF"
        font.pixelSize: 32
        font.weight: Font.Normal
        lineHeight: 1.4
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
