#pragma once

#include "app_services.h"
#include "navigation_home_screen.h"
#include "timed_notice.h"

#include <QAbstractListModel>
#include <QString>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// One drawer entry. icon is a ligature name of the Material Icons font.
struct DrawerList
{
    QString label;
    QString icon;
    NavigationHomeScreen::DrawerIndex index = NavigationHomeScreen::HOME;
};

// The drawer's content: the entries (built once), which one is highlighted, whether a portal
// sign-in is saved (read once at creation, for the "Reset Preferences" tile) and the version line.
class HomeDrawer : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged FINAL)
    Q_PROPERTY(bool configured READ configured NOTIFY configuredChanged FINAL)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged FINAL)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)

public:
    // "drawerIndex", not "index": QML delegates already have an index (the row).
    enum Role { LabelRole = Qt::UserRole + 1, IconRole, DrawerIndexRole, SelectedRole };

    explicit HomeDrawer(QObject *parent = nullptr);

    [[nodiscard]] AppServices *services() const { return _services; }
    // Set once; the sign-in is read then.
    void setServices(AppServices *services);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    [[nodiscard]] bool configured() const { return _configured; }
    [[nodiscard]] QString versionText() const { return _versionText; }
    [[nodiscard]] QString notice() const { return _notice.text(); }

    // "Version {version}+{buildNumber}", or "Version" when nothing is known.
    [[nodiscard]] static QString versionLine(const QString &version, const QString &buildNumber);

    Q_INVOKABLE void navigationtoScreen(int drawerIndex);
    // Forgets the portal sign-in, then hides the tile and says so for a few seconds.
    Q_INVOKABLE void resetPreferences();
    Q_INVOKABLE void dismissNotice();

Q_SIGNALS:
    void servicesChanged();
    void selectedIndexChanged();
    void configuredChanged();
    void versionTextChanged();
    void noticeChanged();
    void entryChosen(int drawerIndex);

private:
    void setDrawerListArray();
    QCoro::Task<void> _checkDisplayConfig();
    QCoro::Task<void> _resetPreferences();
    void _loadAppVersion();
    void setConfigured(bool configured);

    AppServices *_services = nullptr;
    QVector<DrawerList> _entries;
    int _selectedIndex = NavigationHomeScreen::HOME;
    bool _configured = false;
    QString _versionText;
    TimedNotice _notice;
};
