import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmo.Ui

// Quality badge, file size and, for formats that may not play well, a warning badge.
RowLayout {
    id: details

    required property Item entry
    // Only episode rows warn about formats that may not play well.
    property bool showWarning: true

    spacing: 6
    CountBadge { text: details.entry.quality; fill: "#546E7A"; visible: text.length > 0 }
    Label { text: details.entry.fileSize; visible: text.length > 0; color: "#8A8F98" }
    CountBadge {
        objectName: "formatWarning"
        visible: details.showWarning && details.entry.warning.length > 0
        text: details.entry.warning
        fill: "#F57C00"
        HoverHandler { id: warningHover }
        ToolTip.visible: warningHover.hovered
        ToolTip.text: "AVI/WMV files may have playback issues"
    }
}
