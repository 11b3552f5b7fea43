#pragma once

#include "streaming_option.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The offers of one country as the "How to Watch" sheet shows them: one tile per service, with
// its logo or initial, the offer type in its colour, the quality and (when asked for) the price.
class StreamingOffersModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by StreamingAvailabilitySheet")

public:
    enum Role {
        ServiceNameRole = Qt::UserRole + 1,
        LogoUrlRole,
        InitialRole,
        TypeNameRole,
        TypeColorRole,
        QualityRole,
        PriceRole,
        OpensLinkRole,
    };
    Q_ENUM(Role)

    explicit StreamingOffersModel(bool showsPrices, QObject *parent = nullptr);

    void setOffers(QList<StreamingOption> offers);
    [[nodiscard]] const StreamingOption &offer(int row) const { return _offers.at(row); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    const bool _showsPrices;
    QList<StreamingOption> _offers;
};

// The colour of an offer type (any letter case): its badge, its initial and its tile's outline.
[[nodiscard]] QString streamingTypeColor(const QString &type);
// "{currency}{amount}" with two decimals, "$" when there is no currency; empty without an amount.
[[nodiscard]] QString streamingPriceText(const StreamingOption &offer);
