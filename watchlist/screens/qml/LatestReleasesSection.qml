import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.WatchlistScreens

// "Latest releases" above the search list: its count and refresh button, then a spinner, the
// failure panel with "Retry", the empty panel, or the strip of cards.
ColumnLayout {
    id: section

    required property WatchlistScreen screen
    property bool isLight: true
    readonly property color subtleText: isLight ? "#6B7280" : "#9CA3AF"

    signal titleTapped(int row)

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        Label { text: "Latest releases"; font: VelmoStyles.sectionTitle(18).font }
        CountBadge {
            objectName: "latestCount"
            text: section.screen.latestReleases.count
            fill: "#7C4DFF"
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "latestRefresh"
            glyph: "refresh"
            tip: "Refresh latest releases"
            onClicked: section.screen.refreshLatestReleases()
        }
    }

    // One height in every state: the list below does not move when the strip arrives.
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 236

        BusyIndicator {
            objectName: "latestLoading"
            anchors.centerIn: parent
            visible: section.screen.latestLoading
            running: visible
            Material.accent: "#7C4DFF"
        }

        Panel {
            objectName: "latestFailure"
            visible: !section.screen.latestLoading && section.screen.hasLatestError
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                Label { text: "Latest releases unavailable"; font.bold: true }
                Label {
                    Layout.fillWidth: true
                    text: section.screen.latestError || "Please try again shortly."
                    wrapMode: Text.Wrap
                    color: section.subtleText
                }
                Button {
                    objectName: "latestRetry"
                    text: "Retry"
                    font.capitalization: Font.MixedCase
                    onClicked: section.screen.refreshLatestReleases()
                }
            }
        }

        Panel {
            objectName: "latestEmpty"
            visible: !section.screen.latestLoading && !section.screen.hasLatestError
                     && section.screen.latestReleases.count === 0
            height: 56
            Label {
                anchors.centerIn: parent
                text: "No new releases yet. Check back soon!"
                color: section.subtleText
            }
        }

        VelmoListView {
            objectName: "latestStrip"
            anchors.fill: parent
            visible: !section.screen.latestLoading && section.screen.latestReleases.count > 0
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            model: section.screen.latestReleases
            delegate: LatestReleaseCard {
                isLight: section.isLight
                onClicked: section.titleTapped(index)
                onBadgeClicked: section.screen.toggleWatchlist(true, index)
            }
        }
    }

    // A gap before the first title of the list.
    Item { implicitHeight: 4 }

    component Panel: Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 132
        radius: 12
        color: section.isLight ? "#F5F3FF" : "#263434"
    }
}
