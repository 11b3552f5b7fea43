/*
 * Supplies the drawer's rows to QML as a flat list model, together with the highlighted entry, the
 * saved sign-in flag, the version line and a timed notice. Rows and version text are ready when
 * the constructor returns; the sign-in flag waits for setServices, which starts a coroutine to
 * read it. Choosing a row only emits entryChosen, and the highlight moves when selectedIndex is
 * set from outside. Both coroutines may outlast the model, so they check a QPointer before
 * touching its members again.
 */
#include "home_drawer.h"

#include "detached_task.h"
#include "store_error.h"
#include "velmo_build_config.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDrawer, "velmo.drawer")

using namespace Qt::StringLiterals;

HomeDrawer::HomeDrawer(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(&_notice, &TimedNotice::textChanged, this, &HomeDrawer::noticeChanged);

    setDrawerListArray();
    _loadAppVersion();
}

void HomeDrawer::setServices(AppServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "HomeDrawer", "the services are set once");
    _services = services;
    Q_EMIT servicesChanged();
    // The coroutine reads through _services, so the pointer has to be assigned before this call.
    startDetached(this, _checkDisplayConfig(), [](const QString &message) {
        qCWarning(lcDrawer).noquote() << "Cannot read the portal sign-in:" << message;
    });
}

void HomeDrawer::setDrawerListArray()
{
    using N = NavigationHomeScreen;
    // Icons are ligatures of the Material Icons font.
    static const std::pair<N::DrawerIndex, const char16_t *> icons[] = {
        {N::HOME, u"home"},
        {N::EPGSEARCH, u"search"},
        {N::WATCHLIST, u"movie"},
        {N::MOVIES, u"theaters"},
        {N::SERIES, u"tv"},
        {N::MY_WATCHLIST, u"bookmark"},
        {N::MY_CHANNELS, u"favorite"},
        {N::Testing, u"download"},
    };
    beginResetModel();
    _entries.clear();
    // Rows follow the table's order. The label comes from titleOf, so the drawer and the screen
    // title show the same text.
    for (const auto &[index, icon] : icons)
        _entries.append({N::titleOf(index), QString::fromUtf16(icon), index});
    endResetModel();
}

int HomeDrawer::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant HomeDrawer::data(const QModelIndex &index, int role) const
{
    // Rejects rows out of range and indexes of other models, which keeps at() below within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DrawerList &entry = _entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return entry.label;
    case IconRole:
        return entry.icon;
    case DrawerIndexRole:
        return int(entry.index);
    case SelectedRole:
        return int(entry.index) == _selectedIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeDrawer::roleNames() const
{
    return {{LabelRole, "label"}, {IconRole, "icon"}, {DrawerIndexRole, "drawerIndex"}, {SelectedRole, "selected"}};
}

void HomeDrawer::setSelectedIndex(int index)
{
    if (_selectedIndex == index)
        return;
    _selectedIndex = index;
    Q_EMIT selectedIndexChanged();
    // The old and the new row both change, so the whole range is announced, for SelectedRole
    // alone. With no entries the last row would be -1, which gives an invalid index.
    if (!_entries.isEmpty())
        Q_EMIT dataChanged(this->index(0), this->index(int(_entries.size()) - 1), {SelectedRole});
}

QString HomeDrawer::versionLine(const QString &version, const QString &buildNumber)
{
    // Without a version the build number is dropped too: empty and 40 give "Version", while 2.1
    // and 40 give "Version 2.1+40".
    if (version.isEmpty())
        return u"Version"_s;
    if (buildNumber.isEmpty())
        return u"Version "_s + version;
    return u"Version %1+%2"_s.arg(version, buildNumber);
}

void HomeDrawer::navigationtoScreen(int drawerIndex)
{
    Q_EMIT entryChosen(drawerIndex);
}

void HomeDrawer::resetPreferences()
{
    startDetached(this, _resetPreferences(), [this](const QString &message) { _notice.show(message); });
}

void HomeDrawer::dismissNotice()
{
    _notice.dismiss();
}

QCoro::Task<void> HomeDrawer::_checkDisplayConfig()
{
    QPointer<HomeDrawer> self(this);
    try {
        const std::optional<AppDisplayConfig> config = co_await _services->browse()->appPreferences().loadDisplayConfig();
        // The model may have been destroyed during the wait; setConfigured would then write to
        // freed memory.
        if (self)
            setConfigured(config.has_value());
    } catch (const StoreError &error) {
        qCWarning(lcDrawer) << "Cannot read the portal sign-in:" << error.message();
    }
}

QCoro::Task<void> HomeDrawer::_resetPreferences()
{
    QPointer<HomeDrawer> self(this);
    try {
        co_await _services->browse()->appPreferences().clearDisplayConfig();
    } catch (const StoreError &error) {
        qCWarning(lcDrawer) << "Cannot clear the portal sign-in:" << error.message();
        // A failed clear leaves configured unchanged and shows no notice, so the tile stays while
        // the sign-in may still be stored.
        co_return;
    }
    if (!self)
        co_return;
    setConfigured(false);
    _notice.show(u"Preferences reset"_s);
}

void HomeDrawer::_loadAppVersion()
{
    // Both come from the build; a build without a number shows the version name alone.
    _versionText = versionLine(QStringLiteral(VELMO_VERSION), QStringLiteral(VELMO_BUILD_NUMBER));
    Q_EMIT versionTextChanged();
}

void HomeDrawer::setConfigured(bool configured)
{
    if (_configured == configured)
        return;
    _configured = configured;
    Q_EMIT configuredChanged();
}
