/*
 * Makes the access texts from the system's random generator, either by picking letters from an
 * alphabet or by encoding random bytes as base64url.
 */
#include "demo_secrets.h"

#include <QByteArray>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

QString randomText(qsizetype length, QStringView alphabet)
{
    QString text;
    text.reserve(length);
    // bounded() excludes its upper limit, so the index stays inside the alphabet, which must not
    // be empty.
    for (qsizetype i = 0; i < length; ++i)
        text += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return text;
}

// Without padding, each 3 bytes give 4 characters and a rest of 1 or 2 bytes gives 2 or 3: 32
// bytes become 40 + 3 = 43.
QString randomBase64Url(qsizetype byteCount)
{
    QByteArray bytes(byteCount, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

DemoSecrets DemoSecrets::generate()
{
    const QStringView lowerCaseAndDigits = u"abcdefghijklmnopqrstuvwxyz0123456789";
    DemoSecrets secrets;
    secrets.catalogDigest = randomText(7, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    secrets.rapidApiKey = randomText(50, lowerCaseAndDigits);
    // A JSON Web Token's three parts: the header {"alg":"HS256"}, a payload of 130 bytes and an
    // HS256 signature of 32 bytes; 20 + 1 + 174 + 1 + 43 characters.
    secrets.tmdbAccessToken = u"eyJhbGciOiJIUzI1NiJ9."_s + randomBase64Url(130) + u'.' + randomBase64Url(32);
    return secrets;
}

} // namespace DemoPortalDetail
