import QtQuick
import QtQuick.Templates as T
import Velmo
import Velmo.Ui

// The remote-key layer: the drawer navigation and the pages pushed over it go inside. Keys that
// no control inside took end up here and are mapped by TVNavigationWrapper: Enter/Select
// activate, the arrows move the focus, the remote's going-back key pops one page of `stack`.
FocusScope {
    id: wrapper

    // The root page stack that the going-back key pops.
    property T.StackView stack: null
    // Where the remote's keys come from.
    required property TVPlatformService platform

    TVNavigationWrapper {
        id: navigation
        objectName: "tvNavigation"
        platform: wrapper.platform
        canGoBack: wrapper.stack !== null && wrapper.stack.depth > 1
        onGoBackRequested: wrapper.stack.pop()
    }

    Keys.onPressed: event => {
        event.accepted = navigation.handleKey(wrapper, event.key, event.modifiers)
    }
}
