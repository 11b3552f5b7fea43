/*
 * Presents a list of offers as a flat, read-only list model for QML. setOffers() swaps the whole
 * list, and data() derives a tile's text, colour and link flag on demand from the offer in its
 * row. Optional texts that are absent come out as empty strings, so a delegate needs no special
 * case for them.
 */
#include "streaming_offers_model.h"

#include "outside_links.h"

using namespace Qt::StringLiterals;

QString streamingTypeColor(const QString &type)
{
    const QString key = type.toLower();
    if (key == u"subscription"_s)
        return u"#4CAF50"_s; // green
    if (key == u"free"_s)
        return u"#009688"_s; // teal
    if (key == u"rent"_s)
        return u"#FF9800"_s; // orange
    if (key == u"buy"_s)
        return u"#9C27B0"_s; // purple
    if (key == u"addon"_s)
        return u"#3F51B5"_s; // indigo
    return u"#2196F3"_s;     // blue
}

QString streamingPriceText(const StreamingOption &offer)
{
    if (!offer.amount)
        return {};
    const QString currency = offer.currency.value_or(QString());
    // An amount of 4 without a currency gives "$4.00", 3.99 with "EUR" gives "EUR3.99"; a present
    // amount of 0 still shows, as "$0.00".
    return (currency.isEmpty() ? u"$"_s : currency) + QString::number(*offer.amount, 'f', 2);
}

StreamingOffersModel::StreamingOffersModel(bool showsPrices, QObject *parent)
    : QAbstractListModel(parent)
    , _showsPrices(showsPrices)
{
}

void StreamingOffersModel::setOffers(QList<StreamingOption> offers)
{
    // The swap sits between the two reset calls, so views drop their old rows and indexes and read
    // everything afresh.
    beginResetModel();
    _offers = std::move(offers);
    endResetModel();
}

int StreamingOffersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_offers.size());
}

QVariant StreamingOffersModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list and indexes of other models, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StreamingOption &offer = _offers.at(index.row());
    switch (role) {
    case ServiceNameRole:
        return offer.serviceName;
    case LogoUrlRole:
        return offer.logoUrl.value_or(QString());
    case InitialRole:
        // A service without a name shows no letter: the tile keeps its coloured square.
        return offer.serviceName.trimmed().left(1).toUpper();
    case TypeNameRole:
        return getStreamingTypeDisplayName(offer.type);
    case TypeColorRole:
        return streamingTypeColor(offer.type);
    case QualityRole:
        return offer.quality.value_or(QString()).toUpper();
    case PriceRole:
        return _showsPrices ? streamingPriceText(offer) : QString();
    case OpensLinkRole:
        // The same test as in openOffer(), so a tile marked as opening is one whose link passes
        // there too.
        return offer.link && webLinkOf(*offer.link).has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> StreamingOffersModel::roleNames() const
{
    return {
        {ServiceNameRole, "serviceName"}, {LogoUrlRole, "logoUrl"}, {InitialRole, "initial"},
        {TypeNameRole, "typeName"},       {TypeColorRole, "typeColor"}, {QualityRole, "quality"},
        {PriceRole, "price"},             {OpensLinkRole, "opensLink"},
    };
}
