#pragma once

#include <QString>

namespace DemoPortalDetail {

// The access texts the portal's fakes of the catalog API, TMDB and the availability search ask
// for, made afresh at every start so that nothing depends on a value written down anywhere. They
// reach the player only through its environment (the portal's env file); the portal never prints
// or logs them.
struct DemoSecrets
{
    QString catalogDigest;   // 7 letters and digits
    QString rapidApiKey;     // 50 lower-case letters and digits
    QString tmdbAccessToken; // shaped like a TMDB read-access token: 239 characters in three dotted parts

    static DemoSecrets generate();
};

} // namespace DemoPortalDetail
