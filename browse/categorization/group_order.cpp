/*
 * Orders group titles by a key made of the leading number and the lower-cased title. lessThan
 * builds both keys at every comparison, while sort builds one for each title beforehand.
 */
#include "group_order.h"

#include "text_whitespace.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

qint64 GroupOrder::_extractGroupNumber(QStringView title)
{
    qsizetype i = 0;
    while (i < title.size() && TextWhitespace::isRegExpSpace(title[i].unicode()))
        ++i;
    const qsizetype digitsStart = i;
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    while (i < title.size() && title[i] >= u'0' && title[i] <= u'9') {
        const int digit = title[i].unicode() - u'0';
        // The next value fits exactly when this test fails, and it has to come before the
        // multiplication because signed overflow is undefined.
        if (value > (largest - digit) / 10)
            return -1;
        value = value * 10 + digit;
        ++i;
    }
    return i > digitsStart ? value : -1;
}

namespace {

struct Key
{
    qint64 number;
    QString lower;
};

bool keyLess(const Key &a, const Key &b)
{
    // A missing number is -1 and so sorts after any real one, even 0: "20 A", "3 B", "0 C",
    // "News".
    if (a.number == b.number)
        return QStringView(a.lower).compare(QStringView(b.lower), Qt::CaseSensitive) < 0;
    return a.number > b.number;
}

Key keyOf(const QString &title)
{
    return {GroupOrder::_extractGroupNumber(title), title.toLower()};
}

} // namespace

bool GroupOrder::lessThan(const QString &a, const QString &b)
{
    return keyLess(keyOf(a), keyOf(b));
}

void GroupOrder::sort(QStringList &titles)
{
    std::vector<std::pair<Key, QString>> keyed;
    keyed.reserve(size_t(titles.size()));
    for (const QString &title : titles)
        keyed.emplace_back(keyOf(title), title);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return keyLess(a.first, b.first); });
    titles.clear();
    for (auto &[key, title] : keyed)
        titles.append(std::move(title));
}

bool GroupOrder::isOnDemandGroupName(const QString &title)
{
    static const QStringList names{u"catchup"_s, u"movie"_s,          u"movies"_s,        u"series"_s,
                                   u"on demand"_s, u"all on demand"_s, u"special events"_s};
    // The whole title has to match: "MOVIES" is on demand, "Movies HD" is not.
    return names.contains(title.toLower());
}
