import QtQuick

// Holds a dialog that is only made on first use, so closed dialogs cost nothing at start-up.
Loader {
    active: false

    // The dialog, made now if it did not exist yet.
    function get() {
        active = true
        return item
    }
}
