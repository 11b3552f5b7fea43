/*
 * Answers an actor search from the fixed list of demo people. The request's page and per_page are
 * checked first, then the people are filtered by gender and written as JSON. Each person's own
 * picture kind decides how the image address is spelled, with the HTTPS base given at construction
 * supplying host and port.
 */
#include "star_search.h"

#include "demo_people.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using DemoPeople::Person;
using DemoPeople::Picture;

namespace DemoPortalDetail {

namespace {

QString imageUrlOf(const Person &person, const QUrl &httpsBase)
{
    const QString path = u"/people/"_s + person.pictureFile;
    switch (person.picture) {
    case Picture::SchemeRelative: return u"//%1:%2"_s.arg(httpsBase.host()).arg(httpsBase.port()) + path;
    case Picture::RootRelative: return path;
    // Dropping the leading slash leaves "people/...", which a client must resolve against a base
    // of its own.
    case Picture::Relative: return path.sliced(1);
    case Picture::Absolute: return httpsBase.toString() + path;
    case Picture::NullText: return u"null"_s;
    case Picture::Empty: return {};
    }
    return {};
}

} // namespace

StarSearch::StarSearch(QUrl httpsBase)
    : _httpsBase(std::move(httpsBase))
{
}

QString StarSearch::faultWord() const
{
    return u"stars"_s;
}

bool StarSearch::isEndpoint(const QStringList &pathSegments) const
{
    return pathSegments == QStringList{u"kodi"_s, u"actorsearch.php"_s};
}

HttpResponse StarSearch::answer(const QStringList &, const HttpRequest &request)
{
    const QUrlQuery query = request.query();
    const int page = positiveQueryNumber(query, u"page"_s);
    const int perPage = positiveQueryNumber(query, u"per_page"_s);
    if (page == 0 || perPage == 0)
        return jsonAnswer(400, QJsonDocument(QJsonObject{{u"error"_s, u"page and per_page are numbers from 1"_s}}));
    const QString gender = query.queryItemValue(u"gender"_s, QUrl::FullyDecoded);
    QJsonArray cast;
    for (const Person &person : DemoPeople::people()) {
        // With per_page=2 the first two matches in list order are kept; any page but 1 still
        // answers 200, with an empty cast.
        if (page != 1 || person.gender != gender || cast.size() == perPage)
            continue;
        cast.append(QJsonObject{{u"name"_s, person.name},
                                {u"image_url"_s, imageUrlOf(person, _httpsBase)},
                                {u"gender"_s, person.gender},
                                {u"cast_link"_s, u"actor.php?name="_s + QString::fromUtf8(QUrl::toPercentEncoding(person.name))}});
    }
    return jsonAnswer(200, QJsonDocument(QJsonObject{{u"cast"_s, cast}}));
}

} // namespace DemoPortalDetail
