/*
 * Sorts favourites into one section per group by their position in the list, with a last section
 * for those that match no listed group, and words counts for display. Sections refer to favourites
 * by index, so they fit only the list they were built from.
 */
#include "my_channels_sections.h"

#include <QHash>

using namespace Qt::StringLiterals;

QList<MyChannelsSection> buildMyChannelsSections(const QList<FavoriteChannel> &favorites, const QStringList &groups)
{
    QList<MyChannelsSection> sections;
    QHash<QString, qsizetype> sectionOfGroup;
    for (const QString &group : groups) {
        if (sectionOfGroup.contains(group))
            continue;
        sectionOfGroup.insert(group, sections.size());
        sections.append({group, group, false, {}});
    }
    MyChannelsSection ungrouped{QString::fromLatin1(MyChannelsSection::ungroupedKey), u"Ungrouped"_s, true, {}};
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        const QString group = favorites.at(i).userGroup.value_or(QString());
        // The end iterator stands for both cases: no group name, and a name not listed.
        const auto found = group.isEmpty() ? sectionOfGroup.constEnd() : sectionOfGroup.constFind(group);
        if (found == sectionOfGroup.constEnd())
            ungrouped.members.append(i);
        else
            sections[*found].members.append(i);
    }
    if (!ungrouped.members.isEmpty())
        sections.append(ungrouped);
    return sections;
}

QString countedNoun(qsizetype count, const QString &noun)
{
    return u"%1 %2%3"_s.arg(count).arg(noun, count == 1 ? QString() : u"s"_s);
}
