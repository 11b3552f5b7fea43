import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Browse
import Velmo.Catalog

// The catalog's series home: the "TV Series" hub and the "TV Shows" grid, as tabs. Shown as the
// drawer's "Series" screen (with its heading) or pushed from a playlist's "Series" pill (with an
// app bar). A tab switched away from is discarded; coming back loads it from the start.
Rectangle {
    id: view

    property string title: "Series"
    property bool darkMode: Material.theme === Material.Dark
    property bool pushed: false
    required property BrowseServices services
    readonly property bool isLight: !darkMode

    objectName: "seriesScreen"
    color: isLight ? "#FEFEFE" : "#213333"
    focus: true
    Keys.onEscapePressed: if (view.pushed) view.StackView.view.pop()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        CatalogPageHeading {
            Layout.fillWidth: true
            title: "Series"
            pushed: view.pushed
            isLight: view.isLight
            onBackClicked: view.StackView.view.pop()
        }
        TabBar {
            id: tabs
            objectName: "seriesTabs"
            Layout.fillWidth: true
            Material.accent: "#7C4DFF"
            Material.background: view.isLight ? "#FEFEFE" : "#213333"
            TabButton { text: "TV Series"; font.capitalization: Font.MixedCase }
            TabButton { text: "TV Shows"; font.capitalization: Font.MixedCase }
        }
        Loader {
            objectName: "seriesTab"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: tabs.currentIndex === 0 ? hubTab : showsTab
        }
    }

    Component {
        id: hubTab
        TvSeriesHubTabView {
            services: view.services
            isLight: view.isLight
        }
    }
    Component {
        id: showsTab
        CatalogGridBodyView {
            services: view.services
            query: ({ kind: "series", category: 82, perPage: 40 })
            contentType: "series"
            isLight: view.isLight
        }
    }
}
