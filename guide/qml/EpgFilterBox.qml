import QtQuick
import QtQuick.Controls

// A dropdown of filter values. A selected value that is not among the choices shows the first
// choice; choosing a value only reports it.
ComboBox {
    id: box

    property var choices: []
    property string selected
    signal chosen(string value)

    model: choices
    currentIndex: Math.max(0, choices.indexOf(selected))
    onActivated: index => box.chosen(choices[index])
}
