#pragma once

#include "http_client.h"
#include "play_from_playlist_matches.h"
#include "play_from_playlist_rows_model.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Settings;

// The sheet that plays a catalog title from the user's own playlist on the portal: it downloads
// the playlist, finds the entries that carry the title, and plays the only one at once or lists
// them, as sources of one title or, when they carry season and episode markers, season by season.
// Playing is asked of the view through playRequested. Everything it shows is made anew each time a
// sheet opens; a sheet that has closed drops whatever arrives afterwards.
class PlayFromPlaylistSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by BrowsePlaybackActions")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    // True while the playlist is downloaded and searched.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    // Shown in place of the rows: no match, or the download failed. Empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY resultChanged FINAL)
    // The rows are the episodes of the selected season rather than sources of one title.
    Q_PROPERTY(bool seasonView READ seasonView NOTIFY resultChanged FINAL)
    // "{n} sources" or "{n} episodes", counting every match; empty while nothing is listed.
    Q_PROPERTY(QString countText READ countText NOTIFY resultChanged FINAL)
    // The season keys in order ("S01", "S02", "S10"), and whether they are offered as a strip.
    Q_PROPERTY(QStringList seasons READ seasons NOTIFY resultChanged FINAL)
    Q_PROPERTY(bool showsSeasonStrip READ showsSeasonStrip NOTIFY resultChanged FINAL)
    Q_PROPERTY(QString selectedSeason READ selectedSeason NOTIFY selectedSeasonChanged FINAL)
    Q_PROPERTY(int selectedSeasonIndex READ selectedSeasonIndex NOTIFY selectedSeasonChanged FINAL)
    // "{season} • {count} episodes" of the selected season.
    Q_PROPERTY(QString seasonLine READ seasonLine NOTIFY selectedSeasonChanged FINAL)
    Q_PROPERTY(PlayFromPlaylistRowsModel *rows READ rows CONSTANT FINAL)

public:
    // `title` is the catalog title as shown, maybe followed by its year in parentheses;
    // `playlistUrl` the user's own playlist, fetched through `http` (whose time-outs apply) and
    // never shown or logged. `settings` and the network behind `http` must outlive the sheet.
    PlayFromPlaylistSheet(const Settings &settings, HttpClient http, QString title, QString playlistUrl,
                          QObject *parent = nullptr);
    ~PlayFromPlaylistSheet() override;

    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString message() const { return _message; }
    [[nodiscard]] bool seasonView() const { return _seasonView; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QStringList seasons() const;
    [[nodiscard]] bool showsSeasonStrip() const { return _seasons.size() >= 2; }
    [[nodiscard]] QString selectedSeason() const { return _selectedSeason; }
    [[nodiscard]] int selectedSeasonIndex() const { return int(seasons().indexOf(_selectedSeason)); }
    [[nodiscard]] QString seasonLine() const;
    [[nodiscard]] PlayFromPlaylistRowsModel *rows() { return &_rows; }

    // The sheet is shown: the playlist is downloaded and searched (once).
    void open();
    // The sheet has gone: the download is cancelled and nothing more is shown. Emits closed(),
    // once.
    Q_INVOKABLE void close();
    // A season chip; keys that are not offered change nothing.
    Q_INVOKABLE void selectSeason(const QString &season);
    // A row: its entry is played.
    Q_INVOKABLE void play(int row);

Q_SIGNALS:
    void loadingChanged();
    void resultChanged();
    void selectedSeasonChanged();
    // The player is to open on this entry, and the sheet to close. `logoUrl` is empty when the
    // entry has no logo.
    void playRequested(const QString &title, const QString &logoUrl, const QString &url);
    void closed();

private:
    QCoro::Task<void> _loadAndMatch();
    void setLoading(bool loading);
    void showFailure(const QString &error);
    void showMatches(QList<VelmoPlaylistItem> matches, bool seasonView, QList<PlayFromPlaylistMatches::Season> seasons);
    void _playEntry(const VelmoPlaylistItem &entry);
    void showSelectedSeason();

    const Settings &_settings;
    const HttpClient _http;
    const QString _title;
    const QString _playlistUrl;
    std::shared_ptr<HttpCancelHandle> _transfer = std::make_shared<HttpCancelHandle>();
    bool _opened = false;
    bool _closed = false;
    bool _loading = true;
    QString _message;
    qsizetype _matchCount = 0;
    bool _seasonView = false;
    QList<PlayFromPlaylistMatches::Season> _seasons;
    QString _selectedSeason;
    PlayFromPlaylistRowsModel _rows;
};
