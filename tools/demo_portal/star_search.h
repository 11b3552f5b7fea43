#pragma once

#include "remote_fake.h"

#include <QUrl>

namespace DemoPortalDetail {

// The portal's actor search at "/kodi/actorsearch.php?gender=Actors|Actress&page=1&per_page=N":
// {"cast": [{"name", "image_url", "gender", "cast_link"}]}, the people of DemoPeople of that
// gender, at most N (all of them fit on page 1; later pages and other genders are empty). Their
// image_url takes every form a portal writes (see DemoPeople::Picture); each one that names a
// picture leads to "/people/{file}" on the portal. Their names lead to the catalog API's four
// shapes of filmography (ActorFilmography). A page or per_page that is no number from 1 is 400.
class StarSearch : public RemoteFake
{
public:
    explicit StarSearch(QUrl httpsBase);

    [[nodiscard]] QString faultWord() const override;
    [[nodiscard]] bool isEndpoint(const QStringList &pathSegments) const override;
    [[nodiscard]] HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) override;

private:
    QUrl _httpsBase;
};

} // namespace DemoPortalDetail
