/*
 * Builds the chips of a movie filter bar and turns a chosen chip into a request. The primary tab
 * in _tab decides what the second and third rows hold and what an index in them means. The choose
 * methods get positions, not ids, so each must follow the order in which the matching chips method
 * lists its chips. Results leave as signals: gridRequested with a title and query map, or
 * starsRequested. The language in _language is shared by the language and year tabs and survives a
 * change of tab.
 */
#include "movies_filter_bar.h"

#include "catalog_query_map.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

struct Language
{
    int id;
    QString label;
};

const QList<Language> &languages()
{
    static const QList<Language> list{{55, u"Tamil"_s}, {56, u"Telugu"_s}, {77, u"Malayalam"_s}, {54, u"Hindi"_s}};
    return list;
}

struct CategoryChip
{
    QString label;
    std::optional<int> category;
};

// chooseSecond looks a chip up here by its position, so label and category must stay in one entry.
// A category of nullopt sets no category filter.
const QList<CategoryChip> &categoryChips()
{
    static const QList<CategoryChip> list{
        {u"Latest Movies"_s, std::nullopt}, {u"English Movies"_s, 122}, {u"Kids Movies"_s, 63},
        {u"Dubbed Movies"_s, 300},          {u"Documentary"_s, 36},     {u"True 4K"_s, 301},
        {u"4K Movies"_s, 202},
    };
    return list;
}

// The primary and language chips, which can show as selected, pass choice as true; chips that only
// open something pass false.
QVariantMap chip(const QString &label, bool selected, bool choice)
{
    return {{u"label"_s, label}, {u"selected"_s, selected}, {u"choice"_s, choice}};
}

const QString separator = u" \u00B7 "_s;

} // namespace

MoviesFilterBar::MoviesFilterBar(QObject *parent)
    : MoviesFilterBar([] { return QDate::currentDate(); }, parent)
{
}

// Taking the date as a function lets a caller fix the year that the labels and queries use.
MoviesFilterBar::MoviesFilterBar(Today today, QObject *parent)
    : QObject(parent)
    , _today(std::move(today))
{
}

CatalogFeedQuery MoviesFilterBar::movieGrid(std::optional<int> category, std::optional<int> year,
                                            std::optional<int> language)
{
    // The values are matched by position, and year and language come before category here, unlike
    // in the parameters. All three are optional ints, so a swap would compile unnoticed.
    return {u"movies"_s, year, language, category, u"added,DESC"_s, 20};
}

void MoviesFilterBar::openGrid(const QString &title, const CatalogFeedQuery &query)
{
    Q_EMIT gridRequested(title, catalogQueryMap(query));
}

int MoviesFilterBar::year() const
{
    // Asked anew on each call, so queries follow a change of year while the bar is open.
    return _today().year();
}

QString MoviesFilterBar::languageLabel() const
{
    // When no entry has the selected id, the titles fall back to the general word.
    for (const Language &language : languages()) {
        if (language.id == _language)
            return language.label;
    }
    return u"Movies"_s;
}

QVariantList MoviesFilterBar::primaryChips() const
{
    const QStringList labels{u"Movies"_s, u"By Language"_s, u"By Year"_s, u"By Stars"_s};
    QVariantList chips;
    // The position of a label is compared with the tab value, so the labels must follow the order
    // of the tab constants.
    for (int i = 0; i < labels.size(); ++i)
        chips << chip(labels.at(i), i == _tab, true);
    return chips;
}

QVariantList MoviesFilterBar::secondChips() const
{
    QVariantList chips;
    const auto addLanguages = [&] {
        for (const Language &language : languages())
            chips << chip(language.label, language.id == _language, true);
    };
    switch (_tab) {
    case Movies:
        for (const CategoryChip &category : categoryChips())
            chips << chip(category.label, false, false);
        break;
    case ByLanguage:
        addLanguages();
        break;
    case ByYear:
        chips << chip(u"Current year"_s, false, false) << chip(u"Previous year"_s, false, false);
        addLanguages();
        break;
    case ByStars:
        chips << chip(u"Actor"_s, false, false) << chip(u"Actress"_s, false, false);
        break;
    }
    return chips;
}

QVariantList MoviesFilterBar::thirdChips() const
{
    if (_tab != ByLanguage)
        return {};
    // Read once, so that the two labels are always one year apart.
    const int now = year();
    return {chip(u"Movies from %1"_s.arg(now), false, false), chip(u"Movies from %1"_s.arg(now - 1), false, false),
            chip(u"Last Added"_s, false, false)};
}

void MoviesFilterBar::choosePrimary(int index)
{
    // Choosing the current tab again emits nothing.
    if (index < Movies || index > ByStars || index == _tab)
        return;
    _tab = index;
    Q_EMIT primaryTabChanged();
    Q_EMIT chipsChanged();
}

void MoviesFilterBar::selectLanguage(int id)
{
    if (id == _language)
        return;
    _language = id;
    Q_EMIT selectedLanguageChanged();
    Q_EMIT chipsChanged();
}

void MoviesFilterBar::chooseSecond(int index)
{
    switch (_tab) {
    case Movies:
        if (index >= 0 && index < categoryChips().size()) {
            const CategoryChip &category = categoryChips().at(index);
            openGrid(category.label, movieGrid(category.category, std::nullopt, std::nullopt));
        }
        break;
    case ByLanguage:
        if (index >= 0 && index < languages().size()) {
            // The language is selected first, because the title and query below read _language.
            // Tapping the selected language again changes nothing there but still opens its grid.
            selectLanguage(languages().at(index).id);
            openGrid(languageLabel() + separator + u"Last Added"_s,
                                 movieGrid(std::nullopt, std::nullopt, _language));
        }
        break;
    case ByYear:
        if (index == 0 || index == 1) {
            const QString label = index == 0 ? u"Current year"_s : u"Previous year"_s;
            // The index doubles as the number of years to go back: in 2025, chip 0 asks for 2025
            // and chip 1 for 2024.
            openGrid(label + separator + languageLabel(), movieGrid(std::nullopt, year() - index, _language));
        } else if (index >= 2 && index - 2 < languages().size()) {
            // The two year chips come first, so chip 2 is language 0, Tamil with id 55. Here a
            // language is only selected; the grid opens with a year chip.
            selectLanguage(languages().at(index - 2).id);
        }
        break;
    case ByStars:
        if (index == 0 || index == 1)
            Q_EMIT starsRequested(index == 0 ? u"Actors"_s : u"Actress"_s);
        break;
    }
}

void MoviesFilterBar::chooseThird(int index)
{
    if (_tab != ByLanguage || index < 0 || index > 2)
        return;
    // The last chip has no year filter and opens the same grid as the language chip itself.
    if (index == 2) {
        openGrid(languageLabel() + separator + u"Last Added"_s,
                             movieGrid(std::nullopt, std::nullopt, _language));
        return;
    }
    // With Tamil selected in 2025, index 1 gives 2024 and a title of Tamil, the separator and
    // 2024.
    const int chosen = year() - index;
    openGrid(languageLabel() + separator + QString::number(chosen), movieGrid(std::nullopt, chosen, _language));
}
