import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Guide

// The search field: a search icon, the text, and the send button. Submitting the field or the
// button starts a search.
Rectangle {
    id: field

    required property EpgSearchScreen controller
    property bool isLight: true

    implicitHeight: 52
    radius: 26
    color: isLight ? "#F1F3F4" : "#313A44"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 8
        Label {
            text: "search"
            font.family: "Material Icons"
            font.pixelSize: 22
            color: "#8A8F98"
        }
        TextField {
            objectName: "epgSearchInput"
            Layout.fillWidth: true
            placeholderText: "Search programs..."
            text: field.controller.searchText
            background: null
            onTextEdited: field.controller.searchText = text
            onAccepted: field.controller.performSearch()
        }
        IconButton {
            objectName: "epgSearchSend"
            glyph: "send"
            tip: "Search"
            onClicked: field.controller.performSearch()
        }
    }
}
