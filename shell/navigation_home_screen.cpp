/*
 * Maps each drawer index to its title and QML page, and holds the index of the screen now shown.
 * Title and source are looked up from that index on each read, so changeIndex has one field to
 * update. A new screen needs a case in both switches.
 */
#include "navigation_home_screen.h"

using namespace Qt::StringLiterals;

NavigationHomeScreen::NavigationHomeScreen(QObject *parent)
    : QObject(parent)
{
}

QString NavigationHomeScreen::titleOf(DrawerIndex index)
{
    switch (index) {
    case HOME:
        return u"Home"_s;
    case EPGSEARCH:
        return u"Epg Search"_s;
    case WATCHLIST:
        return u"Search"_s;
    case MOVIES:
        return u"Movies"_s;
    case SERIES:
        return u"Series"_s;
    case MY_WATCHLIST:
        return u"My Watchlist"_s;
    case MY_CHANNELS:
        return u"My Channels"_s;
    case Testing:
        return u"Offline content"_s;
    }
    // Reached only by a value outside the enumeration, which gets an empty title.
    return {};
}

QUrl NavigationHomeScreen::sourceOf(DrawerIndex index)
{
    switch (index) {
    case HOME:
        return QUrl(u"qrc:/qt/qml/Velmo/Browse/VelmoHomeScreenView.qml"_s);
    case EPGSEARCH:
        return QUrl(u"qrc:/qt/qml/Velmo/Guide/EpgSearchScreenView.qml"_s);
    case WATCHLIST:
        return QUrl(u"qrc:/qt/qml/Velmo/WatchlistScreens/WatchlistScreenView.qml"_s);
    case MY_WATCHLIST:
        return QUrl(u"qrc:/qt/qml/Velmo/WatchlistScreens/MyWatchlistScreenView.qml"_s);
    case MOVIES:
        return QUrl(u"qrc:/qt/qml/Velmo/Catalog/MoviesScreenView.qml"_s);
    case SERIES:
        return QUrl(u"qrc:/qt/qml/Velmo/Catalog/SeriesScreenView.qml"_s);
    case MY_CHANNELS:
        return QUrl(u"qrc:/qt/qml/Velmo/Favourites/MyChannelsScreenView.qml"_s);
    case Testing:
        return QUrl(u"qrc:/qt/qml/Velmo/Downloads/VelmoOfflineScreenView.qml"_s);
    }
    return {};
}

void NavigationHomeScreen::changeIndex(DrawerIndex index)
{
    // The range test relies on HOME being the first enumerator and Testing the last: 7 passes, 8
    // is ignored. One added after Testing could not be chosen until this bound moves.
    if (index == _currentIndex || index < HOME || index > Testing)
        return;
    _currentIndex = index;
    // The index is already stored, so handlers of either signal read the new title and source.
    Q_EMIT drawerIndexChanged();
    Q_EMIT screenReplaced();
}
