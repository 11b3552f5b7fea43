#pragma once

#include "content_source_rows_model.h"
#include "http_client.h"
#include "local_watchlist_item.h"
#include "timed_notice.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Settings;

// The sheet that finds a watchlist title in the user's own playlist on the portal: it downloads
// the playlist, looks for entries named like the title (ContentSourceMatching), and plays the only
// one at once or lists them as sources. Playing is asked of the view through playRequested. A
// sheet that has closed cancels its download and drops whatever arrives afterwards.
class ContentSourcesSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by MyWatchlistScreen")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    // True while the playlist is downloaded and searched.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    // Shown in place of the rows; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(ContentSourceRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)

public:
    // `playlistUrl` is the user's own playlist (none without a sign-in), fetched through `http`
    // (whose time-outs apply); its password never reaches an error text or the log. `settings` and
    // the network behind `http` must outlive the sheet.
    ContentSourcesSheet(const Settings &settings, HttpClient http, LocalWatchlistItem item,
                        std::optional<QString> playlistUrl, QObject *parent = nullptr);
    ~ContentSourcesSheet() override;

    [[nodiscard]] QString title() const { return _item.title; }
    [[nodiscard]] const LocalWatchlistItem &item() const { return _item; }
    [[nodiscard]] std::optional<QString> playlistUrl() const { return _playlistUrl; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }
    [[nodiscard]] ContentSourceRowsModel *rows() { return &_rows; }
    [[nodiscard]] TimedNotice *notice() { return &_notice; }

    // The sheet is shown: the sources are looked for (once).
    void open();
    // The sheet has gone: the download is cancelled and nothing more is shown. Emits closed(),
    // once.
    Q_INVOKABLE void close();
    // A source row: its entry is played; a row without an address only says so.
    Q_INVOKABLE void openSource(int row);

Q_SIGNALS:
    void loadingChanged();
    void errorMessageChanged();
    // The player is to open on this entry, and the sheet to close. `logoUrl` is empty when the
    // entry has no logo.
    void playRequested(const QString &title, const QString &logoUrl, const QString &url);
    void closed();

private:
    QCoro::Task<void> _loadSources();
    void setLoading(bool loading);
    void setError(const QString &message);
    void _playEntry(const VelmoPlaylistItem &entry);

    const Settings &_settings;
    const HttpClient _http;
    const LocalWatchlistItem _item;
    const std::optional<QString> _playlistUrl;
    std::shared_ptr<HttpCancelHandle> _transfer = std::make_shared<HttpCancelHandle>();
    bool _opened = false;
    bool _closed = false;
    bool _loading = true;
    QString _errorMessage;
    ContentSourceRowsModel _rows;
    TimedNotice _notice;
};

// The playlist address as the log may show it: a portal user's password in its path masked.
[[nodiscard]] QString maskedPlaylistAddress(const QString &url);
