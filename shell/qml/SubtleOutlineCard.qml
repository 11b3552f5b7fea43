import QtQuick
import Velmo

// A quiet card: plain fill, faint outline, a light shadow only in the light theme.
VelmoCard {
    property bool isLight: false

    decoration: VelmoStyles.subtleOutlineCard(isLight)
}
