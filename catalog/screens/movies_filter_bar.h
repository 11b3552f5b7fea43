#pragma once

#include "catalog_feed_query.h"

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The chips above the movie rows: a primary strip of four tabs and, under it, the chips of the
// tab (grids by category, by language, by year, or the actor lists), with a third strip of years
// on the language tab. A chip either selects (a tab, a language) or opens something: a movie
// grid (gridRequested) or an actor list (starsRequested).
class MoviesFilterBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int primaryTab READ primaryTab NOTIFY primaryTabChanged FINAL)
    Q_PROPERTY(int selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged FINAL)
    // Each chip: {label, selected (bool), choice (bool: a choice chip rather than an action)}.
    Q_PROPERTY(QVariantList primaryChips READ primaryChips NOTIFY primaryTabChanged FINAL)
    Q_PROPERTY(QVariantList secondChips READ secondChips NOTIFY chipsChanged FINAL)
    Q_PROPERTY(QVariantList thirdChips READ thirdChips NOTIFY chipsChanged FINAL)

public:
    enum PrimaryTab { Movies, ByLanguage, ByYear, ByStars };
    Q_ENUM(PrimaryTab)

    // The local calendar's date now; tests set their own.
    using Today = std::function<QDate()>;

    explicit MoviesFilterBar(QObject *parent = nullptr);
    MoviesFilterBar(Today today, QObject *parent = nullptr);

    [[nodiscard]] int primaryTab() const { return _tab; }
    [[nodiscard]] int selectedLanguage() const { return _language; }
    // The label of the selected language; "Movies" for an id that is none of them.
    [[nodiscard]] QString languageLabel() const;

    [[nodiscard]] QVariantList primaryChips() const;
    [[nodiscard]] QVariantList secondChips() const;
    [[nodiscard]] QVariantList thirdChips() const;

    Q_INVOKABLE void choosePrimary(int index);
    Q_INVOKABLE void chooseSecond(int index);
    Q_INVOKABLE void chooseThird(int index);

    // Every grid of the bar: movies, newest additions first, 20 to a page.
    [[nodiscard]] static CatalogFeedQuery movieGrid(std::optional<int> category, std::optional<int> year,
                                                    std::optional<int> language);

Q_SIGNALS:
    void primaryTabChanged();
    void selectedLanguageChanged();
    void chipsChanged();
    // `query` as catalogQueryMap gives it.
    void gridRequested(const QString &title, const QVariantMap &query);
    void starsRequested(const QString &gender);

private:
    void selectLanguage(int id);
    void openGrid(const QString &title, const CatalogFeedQuery &query);
    [[nodiscard]] int year() const;

    Today _today;
    int _tab = Movies;
    int _language = 55;
};
