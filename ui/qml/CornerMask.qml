import QtQuick

// Paints `color` outside a rounded rectangle: laid over a live video or a picture (which cannot be
// clipped to a rounded shape without a shader effect), it shows it with rounded corners on a plain
// background of that colour.
Canvas {
    id: mask

    property color color
    property real radius: 8

    onColorChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const context = getContext("2d")
        context.reset()
        context.fillStyle = mask.color
        context.fillRule = Qt.OddEvenFill
        context.beginPath()
        context.rect(0, 0, width, height)
        context.roundedRect(0, 0, width, height, mask.radius, mask.radius)
        context.fill()
    }
}
