#pragma once

#include <QList>
#include <QString>

// The actors of the demo titles (DemoTitles::Title::cast), as the portal's star search lists
// them and the catalog API's actor search answers for them. Between them they carry every form
// of picture address and every shape of filmography answer the player reads.
namespace DemoPeople {

// How the star search writes the address of a person's picture, "/people/{file}" on the portal.
enum class Picture {
    SchemeRelative, // "//127.0.0.1:PORT/people/arjun.png"
    RootRelative,   // "/people/mira.png"
    Relative,       // "people/ravi demo.png", with a blank
    Absolute,       // "https://127.0.0.1:PORT/people/lena.png"
    NullText,       // "null": no picture
    Empty,          // "": no picture
};

// How the catalog API answers the actor search for a person (see ActorFilmography).
enum class Filmography {
    TopLevelArray, // [actor]
    DataArray,     // {"data": [actor]}
    NestedData,    // {"data": {"data": [actor]}}
    NestedItems,   // {"data": {"items": [actor]}}
};

struct Person
{
    QString name;
    QString gender; // as the star search asks for it: "Actors" or "Actress"
    QString pictureFile; // below "/people/"; empty when the person has no picture
    Picture picture;
    Filmography filmography;
};

const QList<Person> &people();
const Person *personByName(const QString &name);

} // namespace DemoPeople
