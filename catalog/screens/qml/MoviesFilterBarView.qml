import QtQuick
import QtQuick.Layouts
import Velmo.Catalog

// The movie filter bar: the tabs, the chips of the tab, and the years of the language tab.
ColumnLayout {
    id: view

    required property MoviesFilterBar bar
    property bool isLight: true

    spacing: 8
    CatalogChipStrip {
        objectName: "moviesPrimaryChips"
        Layout.fillWidth: true
        chips: view.bar.primaryChips
        isLight: view.isLight
        onChosen: index => view.bar.choosePrimary(index)
    }
    CatalogChipStrip {
        objectName: "moviesSecondChips"
        Layout.fillWidth: true
        chips: view.bar.secondChips
        isLight: view.isLight
        onChosen: index => view.bar.chooseSecond(index)
    }
    CatalogChipStrip {
        objectName: "moviesThirdChips"
        Layout.fillWidth: true
        visible: view.bar.thirdChips.length > 0
        chips: view.bar.thirdChips
        isLight: view.isLight
        onChosen: index => view.bar.chooseThird(index)
    }
}
