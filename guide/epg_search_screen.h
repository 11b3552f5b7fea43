#pragma once

#include "epg_api_service.h"
#include "epg_search_results_model.h"
#include "guide_services.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The guide search, the main screen of the drawer entry "Epg Search": signs in to the portal's
// guide search with the saved portal sign-in, searches programmes of the next seven days by text,
// category and channel, and plays a programme through one of its streams. Without a saved sign-in
// it only says so. A search that fails shows its error; one the portal refused because the sign-in
// is gone also offers to sign in again. Only the answer to the latest search is shown.
class EpgSearchScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GuideServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged FINAL)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged FINAL)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged FINAL)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool canSignInAgain READ canSignInAgain NOTIFY errorChanged FINAL)
    Q_PROPERTY(QStringList channelChoices READ channelChoices NOTIFY channelNamesChanged FINAL)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged FINAL)
    Q_PROPERTY(EpgSearchResultsModel *results READ results CONSTANT FINAL)

public:
    // The channel dropdown offers this many names, "All Channels" among them.
    static constexpr int channelChoiceCount = 50;

    explicit EpgSearchScreen(QObject *parent = nullptr);
    ~EpgSearchScreen() override;

    [[nodiscard]] GuideServices *services() const { return _services; }
    // Set once: the screen opens.
    void setServices(GuideServices *services);

    [[nodiscard]] QString searchText() const { return _searchText; }
    void setSearchText(const QString &text);
    [[nodiscard]] QString channel() const { return _channel; }
    void setChannel(const QString &channel);
    [[nodiscard]] QString category() const { return _category; }
    void setCategory(const QString &category);
    [[nodiscard]] bool searching() const { return _searching; }
    [[nodiscard]] bool signedIn() const { return _signedIn; }
    [[nodiscard]] QString error() const { return _error; }
    [[nodiscard]] bool canSignInAgain() const { return _canSignInAgain; }
    [[nodiscard]] const QStringList &channelNames() const { return _channelNames; }
    [[nodiscard]] QStringList channelChoices() const;
    [[nodiscard]] QStringList categories() const { return _categories; }
    [[nodiscard]] EpgSearchResultsModel *results() { return &_results; }

    // The send button, or the search field submitted.
    Q_INVOKABLE void performSearch();
    // After the portal ended the sign-in: sign in afresh with the saved sign-in.
    Q_INVOKABLE void signInAgain();
    // A stream of the sheet of that row was chosen; one without an address is not played.
    Q_INVOKABLE void playStream(int row, int stream);

Q_SIGNALS:
    void servicesChanged();
    void searchTextChanged();
    void channelChanged();
    void categoryChanged();
    void searchingChanged();
    void signedInChanged();
    void errorChanged();
    void channelNamesChanged();
    void categoriesChanged();
    // Open the player on `url`, titled `title`, without a logo.
    void playRequested(const QString &title, const QString &url);

private:
    // After an await: whether the screen has been closed meanwhile (or is closing).
    [[nodiscard]] static bool gone(const QPointer<EpgSearchScreen> &self);
    QCoro::Task<void> _loadCredentials();
    void _initializeDates();
    QCoro::Task<void> _loadCategories();
    QCoro::Task<void> _loadChannels();
    QCoro::Task<void> _authenticateUser(QString displayId, QString syncToken);
    QCoro::Task<void> _performSearch();
    void setSignedIn(bool signedIn, const QString &error);
    void setError(const QString &error, bool canSignInAgain = false);
    void setSearching(bool searching);

    GuideServices *_services = nullptr;
    std::unique_ptr<EpgApiService> _api;
    QString _searchText;
    QString _channel;
    QString _category;
    QDateTime _startDate;
    QDateTime _endDate;
    bool _searching = false;
    bool _signedIn = false;
    QString _error;
    bool _canSignInAgain = false;
    QStringList _channelNames;
    QStringList _categories;
    EpgSearchResultsModel _results;
    // Counts the searches started: an answer to any but the latest is dropped.
    int _searchGeneration = 0;
    bool _closing = false;
};
