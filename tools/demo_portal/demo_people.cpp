/*
 * Holds a fixed table of demo actors and finds one by name with a linear search.
 */
#include "demo_people.h"

using namespace Qt::StringLiterals;

namespace DemoPeople {

const QList<Person> &people()
{
    // Built on the first call and kept until the program ends, so pointers from personByName()
    // stay valid.
    static const QList<Person> all{
        {u"Arjun Demo"_s, u"Actors"_s, u"arjun.png"_s, Picture::SchemeRelative, Filmography::TopLevelArray},
        {u"Ravi Demo"_s, u"Actors"_s, u"ravi demo.png"_s, Picture::Relative, Filmography::NestedData},
        {u"Kiran Demo"_s, u"Actors"_s, QString(), Picture::NullText, Filmography::DataArray},
        {u"Mira Demo"_s, u"Actress"_s, u"mira.png"_s, Picture::RootRelative, Filmography::DataArray},
        {u"Lena Demo"_s, u"Actress"_s, u"lena.png"_s, Picture::Absolute, Filmography::NestedItems},
        {u"Sara Demo"_s, u"Actress"_s, QString(), Picture::Empty, Filmography::TopLevelArray},
    };
    return all;
}

// Matches the whole name, letter case included; returns null when nobody has it.
const Person *personByName(const QString &name)
{
    for (const Person &person : people()) {
        if (person.name == name)
            return &person;
    }
    return nullptr;
}

} // namespace DemoPeople
