import QtQuick
import Velmo.Ui

// The frosted card of the home and catalog screens; highlight makes it stand out.
VelmoCard {
    property bool highlight: false
    property bool isLight: false

    decoration: VelmoStyles.glassCard(highlight, isLight)
}
