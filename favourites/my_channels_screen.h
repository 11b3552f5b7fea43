#pragma once

#include "favorite_channel.h"
#include "my_channels_rows_model.h"
#include "timed_notice.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FavoriteServices;

// My Channels, the main screen of the drawer entry of that name: the favourite channels in the
// user's groups (each group a section that opens and closes, then "Ungrouped"), played directly
// or through the version sheet, moved between groups, removed (with "Undo"), and the groups
// created and deleted. The lineup also leaves and enters as an M3U file. Playing is asked of the
// view through playRequested; every change is written to the stores first and then read back.
class MyChannelsScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FavoriteServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY dataChanged FINAL)
    // "{n} favorite{s} • {m} group{s}"
    Q_PROPERTY(QString summary READ summary NOTIFY dataChanged FINAL)
    Q_PROPERTY(MyChannelsRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)
    // The version sheet's rows: {quality, title, fileName}.
    Q_PROPERTY(QVariantList versions READ versions NOTIFY versionsChanged FINAL)
    // The move sheet's entries: {label, current}, "Ungrouped" first.
    Q_PROPERTY(QVariantList moveChoices READ moveChoices NOTIFY moveChoicesChanged FINAL)
    Q_PROPERTY(QString moveTitle READ moveTitle NOTIFY moveChoicesChanged FINAL)
    // Where the file dialogs start: the documents folder, and "My Channels.m3u" in it.
    Q_PROPERTY(QUrl fileFolder READ fileFolder CONSTANT FINAL)
    Q_PROPERTY(QUrl exportSuggestion READ exportSuggestion CONSTANT FINAL)

public:
    explicit MyChannelsScreen(QObject *parent = nullptr);

    [[nodiscard]] FavoriteServices *services() const { return _services; }
    // Set once: the data load.
    void setServices(FavoriteServices *services);

    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] int favoriteCount() const { return int(_favorites.size()); }
    [[nodiscard]] QString summary() const;
    [[nodiscard]] MyChannelsRowsModel *rows() { return &_rows; }
    [[nodiscard]] TimedNotice *notice() { return &_notice; }
    [[nodiscard]] QVariantList versions() const { return _versions; }
    [[nodiscard]] QVariantList moveChoices() const { return _moveChoices; }
    [[nodiscard]] QString moveTitle() const { return _moveFavorite; }
    [[nodiscard]] static QUrl fileFolder();
    [[nodiscard]] static QUrl exportSuggestion();

    // Pull to refresh.
    Q_INVOKABLE void refresh() { _loadData(); }
    // A tap on a section's header.
    Q_INVOKABLE void toggleSection(int row);
    // A tap on a channel: plays it, or opens the version sheet for two or more versions.
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void playVersion(int version);
    // The move sheet opens (moveSheetRequested) over moveChoices; moveTo files the channel.
    Q_INVOKABLE void requestMove(int row);
    Q_INVOKABLE void moveTo(int choice);
    Q_INVOKABLE void remove(int row);
    // The text of the "Create New Group" dialog; blank text does nothing.
    Q_INVOKABLE void createGroup(const QString &text);
    // The "Delete Group" dialog opens (deleteGroupRequested); deleteGroup acts on its answer.
    Q_INVOKABLE void requestDeleteGroup(int row);
    Q_INVOKABLE void deleteGroup(const QString &group);
    // The favourites as an M3U file (".m3u" added when the name has no suffix).
    Q_INVOKABLE void exportPlaylist(const QUrl &file);
    // The channels of an M3U file as favourites (grouped by their group titles; names already
    // among the favourites are skipped). The file is read off the user-interface thread.
    Q_INVOKABLE void importPlaylist(const QUrl &file);

Q_SIGNALS:
    void servicesChanged();
    void loadingChanged();
    void dataChanged();
    void versionsChanged();
    void moveChoicesChanged();
    // `logoUrl` is empty when the favourite has none.
    void playRequested(const QString &title, const QString &logoUrl, const QString &url);
    void versionPickerRequested();
    void moveSheetRequested();
    void deleteGroupRequested(const QString &group, const QString &question);
    void importFinished();

private:
    void _loadData();
    void _playChannel(const FavoriteChannel &favorite);
    void _showQualityOptions(const FavoriteChannel &favorite);
    void _removeFavorite(const FavoriteChannel &favorite);
    void _undoRemoval();
    void showRows();
    [[nodiscard]] const FavoriteChannel *favoriteAt(int row) const;
    // Runs a change of the stores; a store that cannot be written is told, and the lists are read again.
    template<typename Change>
    bool change(Change &&change);
    QCoro::Task<void> _importPlaylist(QString path);

    FavoriteServices *_services = nullptr;
    QList<FavoriteChannel> _favorites;
    QStringList _groups;
    QList<MyChannelsSection> _sections;
    QSet<QString> _expanded;
    bool _loading = true;
    MyChannelsRowsModel _rows;
    TimedNotice _notice;
    FavoriteChannel _versionsOf;
    QVariantList _versions;
    QString _moveFavorite;
    QVariantList _moveChoices;
    std::optional<FavoriteChannel> _removed;
};
