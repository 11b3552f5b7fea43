import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse

// A view's heading with the way back to the categories.
RowLayout {
    id: header

    property string title
    property bool isLight: true
    signal back()

    spacing: 8
    Button {
        objectName: "backToCategories"
        text: "Categories"
        flat: true
        font.capitalization: Font.MixedCase
        icon.source: ""
        focusPolicy: Qt.StrongFocus
        onClicked: header.back()
    }
    Label {
        Layout.fillWidth: true
        text: header.title
        elide: Text.ElideRight
        font: VelmoStyles.sectionTitle(18, header.isLight).font
        color: VelmoStyles.sectionTitle(18, header.isLight).color
    }
}
