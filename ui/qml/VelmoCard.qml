import QtQuick
import Velmo.Ui

// Paints a decoration from VelmoStyles: a soft drop shadow, the rounded body with its outline,
// and the gradient fill of buttons. Children go inside the body.
Item {
    id: card

    property velmoDecoration decoration
    default property alias content: body.data

    // Qt Quick Effects are not available here, so the blur is approximated by a few translucent
    // rounded layers, each wider than the last.
    readonly property int shadowLayers: 4

    Repeater {
        model: card.decoration.hasShadow ? card.shadowLayers : 0

        Rectangle {
            required property int index
            readonly property real spread: card.decoration.shadowBlur / 2 * (index + 1) / card.shadowLayers
            readonly property color shadow: card.decoration.shadowColor

            x: card.decoration.shadowOffset.x - spread
            y: card.decoration.shadowOffset.y - spread
            width: card.width + 2 * spread
            height: card.height + 2 * spread
            radius: Math.min(card.decoration.radius + spread, Math.min(width, height) / 2)
            color: Qt.rgba(shadow.r, shadow.g, shadow.b, shadow.a / card.shadowLayers)
        }
    }

    Rectangle {
        id: body
        objectName: "cardBody"
        anchors.fill: parent
        radius: Math.min(card.decoration.radius, Math.min(width, height) / 2)
        color: card.decoration.fill
        border.width: 1
        border.color: card.decoration.border

        // The gradient fill of buttons over the plain one. A layer of its own: a gradient bound
        // on and off on the body itself was never drawn.
        Rectangle {
            objectName: "cardGradient"
            anchors.fill: parent
            radius: body.radius
            visible: card.decoration.hasGradient
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: card.decoration.gradient.start }
                GradientStop { position: 1; color: card.decoration.gradient.end }
            }
        }
    }
}
