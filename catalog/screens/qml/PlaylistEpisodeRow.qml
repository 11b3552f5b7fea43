import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// One episode: its season-and-episode marker ("E?" without one), its label on one line, and a
// small quality badge.
ItemDelegate {
    id: row

    required property int index
    required property string marker
    required property string label
    required property string quality

    objectName: "playFromPlaylistEpisode"
    focusPolicy: Qt.StrongFocus
    contentItem: RowLayout {
        spacing: 12
        CountBadge { implicitHeight: 32; radius: 8; fill: "#7C4DFF"; text: row.marker }
        Label {
            Layout.fillWidth: true
            text: row.label
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        CountBadge { implicitHeight: 18; radius: 4; fill: "#6B7280"; text: row.quality }
    }
}
