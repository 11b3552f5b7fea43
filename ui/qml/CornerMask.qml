import QtQuick

// Paints `color` outside a rounded rectangle: laid over a live video or a picture (which cannot be
// clipped to a rounded shape without a shader effect), it shows it with rounded corners on a plain
// background of that colour.
//
// A border ring drawn around the mask's bounds, whose inner edge is the rounded rectangle; clipped
// to the bounds, only the corners outside the rounding are left of it. A grid shows dozens of
// these: unlike a canvas, the ring needs no picture of its own to paint, upload and blend over the
// whole card, so scrolling costs little more with the corners than without them.
Item {
    id: mask

    property color color
    property real radius: 8

    clip: true

    Rectangle {
        // Wide enough to reach the bounds' corners (0.42 × radius would do).
        readonly property real ring: Math.max(1, Math.ceil(mask.radius))

        x: -ring
        y: -ring
        width: mask.width + 2 * ring
        height: mask.height + 2 * ring
        radius: mask.radius + ring
        color: "transparent"
        border.width: ring
        border.color: mask.color
    }
}
