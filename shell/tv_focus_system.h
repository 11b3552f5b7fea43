#pragma once

#include "tv_platform_service.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// The remote-key layer around the drawer navigation and the pages pushed over it
// (TVNavigationWrapperView.qml). Keys that no control inside took are mapped here:
// - Enter, Return and Select activate: the nearest button around the focus is pressed as if by
//   Space (ordinary buttons and list tiles keep their own action), else the nearest enclosing
//   TVFocusable is selected; with neither nothing happens;
// - the arrow keys move focus to the nearest focusable control in that direction on screen (text
//   fields are never a target of a directional move, and only up and down leave one); held keys
//   repeat;
// - the remote's going-back key, and the keyboard's Back key, ask the view to go back one page
//   when the page stack can go back.
// Created by the view with the application's TV platform service, it installs itself as that
// service's remote-key handler and removes itself when it goes.
class TVNavigationWrapper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TVPlatformService *platform READ platform WRITE setPlatform NOTIFY platformChanged REQUIRED FINAL)
    // Whether the page stack has a page above the drawer navigation; the view binds it.
    Q_PROPERTY(bool canGoBack READ canGoBack WRITE setCanGoBack NOTIFY canGoBackChanged FINAL)

public:
    enum Direction { Up, Down, Left, Right };
    Q_ENUM(Direction)

    // The remote key that goes back: the third value in TVRemoteKey's declared order.
    static constexpr TVRemoteKey::Value goBackKey = TVRemoteKey::menu;

    explicit TVNavigationWrapper(QObject *parent = nullptr);
    ~TVNavigationWrapper() override;

    [[nodiscard]] TVPlatformService *platform() const { return _platform; }
    void setPlatform(TVPlatformService *platform);
    [[nodiscard]] bool canGoBack() const { return _canGoBack; }
    void setCanGoBack(bool canGoBack);

    // A key event that reached `scope` (the wrapper's item) unhandled; true when it was used.
    // Only plain keys count (keypad keys too): with Shift, Ctrl or Alt held nothing happens.
    Q_INVOKABLE bool handleKey(QQuickItem *scope, int key, int modifiers);

    // The activate action for the focus inside `scope`; true when something was activated.
    Q_INVOKABLE bool activate(QQuickItem *scope);
    // Moves the focus inside `scope`; true when it moved. Without a focused control the first
    // control in layout order takes the focus.
    Q_INVOKABLE bool moveFocus(QQuickItem *scope, Direction direction);

Q_SIGNALS:
    void platformChanged();
    void canGoBackChanged();
    // The view pops one page.
    void goBackRequested();

private:
    void _handleRemoteKey(TVRemoteKey::Value key);

    QPointer<TVPlatformService> _platform;
    bool _canGoBack = false;
};
