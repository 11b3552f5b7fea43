#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The top-level screen inside the root: which main screen is shown. The drawer picks it through
// changeIndex; nothing is stored, so every start shows Home again.
class NavigationHomeScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DrawerIndex drawerIndex READ drawerIndex NOTIFY drawerIndexChanged FINAL)
    Q_PROPERTY(QString screenTitle READ screenTitle NOTIFY drawerIndexChanged FINAL)
    Q_PROPERTY(QUrl screenSource READ screenSource NOTIFY drawerIndexChanged FINAL)

public:
    // The identity of a main screen; the names are the ones the rest of the program uses.
    enum DrawerIndex : int {
        HOME,
        EPGSEARCH,
        WATCHLIST,
        MOVIES,
        SERIES,
        MY_WATCHLIST,
        MY_CHANNELS,
        Testing, // the offline library
    };
    Q_ENUM(DrawerIndex)

    explicit NavigationHomeScreen(QObject *parent = nullptr);

    [[nodiscard]] DrawerIndex drawerIndex() const { return _currentIndex; }
    [[nodiscard]] QString screenTitle() const { return titleOf(_currentIndex); }
    [[nodiscard]] QUrl screenSource() const { return sourceOf(_currentIndex); }

    [[nodiscard]] static QString titleOf(DrawerIndex index);
    // The view of a main screen. Screens that have not landed yet share the placeholder page.
    [[nodiscard]] static QUrl sourceOf(DrawerIndex index);

    // Choosing the screen already shown does nothing (it keeps its state); any other index
    // replaces the shown screen by a fresh one (screenReplaced tells the view to build it).
    Q_INVOKABLE void changeIndex(NavigationHomeScreen::DrawerIndex index);

Q_SIGNALS:
    void drawerIndexChanged();
    void screenReplaced();

private:
    DrawerIndex _currentIndex = HOME;
};
