import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmo.Ui
import Velmo.Watchlist

// A modal agreement that must be answered: neither a click outside nor Escape closes it.
// "Accept & Continue" stays disabled until the user has scrolled to the end of the text.
// Either button closes the dialog first and then emits its signal.
// It is answered without a mouse too (a keyboard, or a remote whose arrows arrive as arrow keys):
// the text has the focus as the dialog opens and scrolls by the arrows, Page Up/Down, Home and
// End; once the accept button is enabled the focus moves to it, so Enter accepts. Tab, and the
// arrows between the buttons, still reach either button.
Dialog {
    id: dialog

    property string content
    readonly property alias scrolledToEnd: reading.scrolledToEnd

    // Named apart from Dialog's own accepted()/rejected(), which this dialog never emits.
    signal agreementAccepted()
    signal agreementDeclined()

    function acceptAgreement() {
        if (!reading.scrolledToEnd)
            return
        close()
        agreementAccepted()
    }
    function declineAgreement() {
        close()
        agreementDeclined()
    }

    readonly property real _windowWidth: parent ? parent.width : 0
    readonly property real _windowHeight: parent ? parent.height : 0
    readonly property bool _isDark: Material.theme === Material.Dark

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    // The first layout counts once the dialog is on screen; a later change of size (the window
    // resized) is judged again, so a text that now fits never leaves the user stuck.
    onOpened: {
        scroll.forceActiveFocus(Qt.TabFocusReason)
        reading.contentLaidOut(scroll.maxScrollExtent)
    }

    LegalAgreementDialogController {
        id: reading
        title: dialog.title
        content: dialog.content
    }

    header: Control {
        padding: 24
        bottomPadding: 8
        contentItem: RowLayout {
            spacing: 12
            Label {
                text: "gavel"
                font.family: "Material Icons"
                font.pixelSize: 28
                color: dialog.Material.accentColor
            }
            Label {
                objectName: "agreementTitle"
                Layout.fillWidth: true
                text: dialog.title
                font.bold: true
                font.pixelSize: 20
                elide: Text.ElideRight
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        Rectangle {
            id: box
            Layout.preferredWidth: dialog._windowWidth * 0.85
            Layout.preferredHeight: dialog._windowHeight * 0.6
            radius: 8
            color: dialog._isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.03)
            border.width: scroll.activeFocus ? 2 : 1
            border.color: scroll.activeFocus ? dialog.Material.accentColor : dialog.Material.dividerColor

            Flickable {
                id: scroll
                objectName: "agreementScroll"

                readonly property real maxScrollExtent: contentHeight - height
                readonly property real lineStep: 40

                function scrollTo(target) {
                    contentY = Math.max(0, Math.min(target, maxScrollExtent))
                }

                anchors.fill: parent
                anchors.margins: 2
                clip: true
                focus: true
                activeFocusOnTab: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: body.implicitHeight + 2 * body.y

                onContentYChanged: {
                    if (dialog.visible)
                        reading.scrolled(contentY, maxScrollExtent)
                }
                onMaxScrollExtentChanged: {
                    if (dialog.opened)
                        Qt.callLater(() => reading.contentLaidOut(scroll.maxScrollExtent))
                }

                Keys.onPressed: event => {
                    switch (event.key) {
                    case Qt.Key_Up: scrollTo(contentY - lineStep); break
                    case Qt.Key_Down: scrollTo(contentY + lineStep); break
                    case Qt.Key_PageUp: scrollTo(contentY - height * 0.9); break
                    case Qt.Key_PageDown: scrollTo(contentY + height * 0.9); break
                    case Qt.Key_Home: scrollTo(0); break
                    case Qt.Key_End: scrollTo(maxScrollExtent); break
                    default: return
                    }
                    event.accepted = true
                }

                ScrollBar.vertical: ScrollBar {
                    id: scrollBar
                    policy: ScrollBar.AlwaysOn
                }

                Label {
                    id: body
                    x: 16
                    y: 16
                    width: scroll.width - 2 * x - scrollBar.width
                    text: dialog.content
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                    font.pixelSize: 15
                }
            }
        }

        // The hint's space stays reserved so the buttons do not jump when it goes.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: hint.implicitHeight

            RowLayout {
                id: hint
                objectName: "agreementHint"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !reading.scrolledToEnd
                spacing: 6
                Label {
                    text: "arrow_downward"
                    font.family: "Material Icons"
                    font.pixelSize: 18
                    color: dialog.Material.secondaryTextColor
                }
                Label {
                    text: "Please scroll to the bottom to continue"
                    color: dialog.Material.secondaryTextColor
                }
            }
        }
    }

    // The ring around a button that has the keyboard focus: the style's own mark of it is too
    // faint to find the focus by from across a room.
    component FocusRing: Rectangle {
        required property Button button
        // Just outside the button's painted body, which the style insets from its edges.
        anchors.fill: button
        anchors.leftMargin: button.leftInset - 3
        anchors.rightMargin: button.rightInset - 3
        anchors.topMargin: button.topInset - 3
        anchors.bottomMargin: button.bottomInset - 3
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: dialog.Material.accentColor
        visible: button.visualFocus
    }

    footer: Control {
        padding: 24
        topPadding: 0
        bottomPadding: 16
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                id: decline
                objectName: "agreementDecline"
                text: "Decline"
                flat: true
                font.capitalization: Font.MixedCase
                KeyNavigation.right: accept
                KeyNavigation.up: scroll
                Material.foreground: Material.color(Material.Red, dialog._isDark ? Material.Shade300
                                                                                 : Material.Shade700)
                onClicked: dialog.declineAgreement()
                Keys.onReturnPressed: dialog.declineAgreement()
                Keys.onEnterPressed: dialog.declineAgreement()
                Keys.onSelectPressed: dialog.declineAgreement()
                FocusRing { objectName: "agreementDeclineFocus"; button: decline }
            }
            Button {
                id: accept
                objectName: "agreementAccept"
                // "&&": a single "&" would mark a keyboard mnemonic.
                text: "Accept && Continue"
                highlighted: true
                font.capitalization: Font.MixedCase
                enabled: reading.scrolledToEnd
                // With a reason that shows: a button draws its focus only for keyboard focus.
                onEnabledChanged: {
                    if (enabled && dialog.visible)
                        forceActiveFocus(Qt.TabFocusReason)
                }
                KeyNavigation.left: decline
                KeyNavigation.up: scroll
                onClicked: dialog.acceptAgreement()
                Keys.onReturnPressed: dialog.acceptAgreement()
                Keys.onEnterPressed: dialog.acceptAgreement()
                Keys.onSelectPressed: dialog.acceptAgreement()
                FocusRing { objectName: "agreementAcceptFocus"; button: accept }
            }
        }
    }
}
