import QtQuick
import Velmo.Ui

// A quiet card: plain fill, faint outline, a light shadow only in the light theme.
VelmoCard {
    property bool isLight: false

    decoration: VelmoStyles.subtleOutlineCard(isLight)
}
