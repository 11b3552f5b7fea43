#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Title records of the portal's catalogue as the search screen shows them: poster, title, type
// and year, and whether the title is on this device's watchlist. A record whose id is not a number
// has no title id: it cannot go on the watchlist.
class WatchlistTitlesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by WatchlistScreen")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        TypeLabelRole,
        YearRole,
        PosterUrlRole,
        TitleIdRole, // the id as a number, or null
        InWatchlistRole,
    };
    Q_ENUM(Role)

    // The texts for a title and a type that are missing differ between the title list ("Unknown
    // Title", none) and the latest-releases strip ("Unknown", "MOVIE").
    struct Fallbacks
    {
        QString title;
        QString type;
    };

    explicit WatchlistTitlesModel(Fallbacks fallbacks, QObject *parent = nullptr);

    // Where posters that are no web address live; set before records are.
    void setMediaBaseUrl(const QString &mediaBaseUrl) { _mediaBaseUrl = mediaBaseUrl; }

    [[nodiscard]] int count() const { return int(_records.size()); }
    [[nodiscard]] const QJsonObject &record(int row) const { return _records.at(row); }
    [[nodiscard]] bool isRow(int row) const { return row >= 0 && row < _records.size(); }

    void setRecords(QList<QJsonObject> records);
    void appendRecords(const QList<QJsonObject> &records);
    // The titles on this device's watchlist: their marks follow.
    void setLocalIds(const QSet<qint64> &ids);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    const Fallbacks _fallbacks;
    QString _mediaBaseUrl;
    QList<QJsonObject> _records;
    QSet<qint64> _localIds;
};

// The poster of a record: "poster", else "poster_path", else "image" (their text forms).
[[nodiscard]] QString posterOfRecord(const QJsonObject &record);
