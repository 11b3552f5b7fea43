/*
 * Builds the legal agreement as one plain text from a fixed list of sections. The texts are put
 * together anew on each call and no state is kept, so both functions can be static. The layout
 * lives in the separators alone: one line break inside a section, two between sections.
 */
#include "watchlist_agreement_dialog.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct Section
{
    QString heading;
    QStringList paragraphs;
};

// Adjacent literals without a comma are one paragraph, and a comma starts the next. A comma added
// or lost while editing therefore changes the line breaks: the fourth section has three
// paragraphs, each other one has one.
QList<Section> sections()
{
    return {
        {u"No Content is Hosted by This App"_s,
         {u"This app is a simple media player for M3U and other playlist files. It does not "
          u"provide, host, store or distribute any audio, video or channels of its own."_s}},
        {u"User-Provided Playlists Only"_s,
         {u"All playlists and content played in this app are added by you or by third parties. "
          u"You alone are responsible for the playlists you add and the content they lead to."_s}},
        {u"Legal Use Only"_s,
         {u"You agree to use this app only for content you have the legal right to access, and to "
          u"obey the copyright, intellectual property and content laws of your country."_s}},
        {u"No Liability for Third-Party Content"_s,
         {u"The developer is not responsible for any content reached through playlists added to "
          u"this app."_s,
          u"The developer is not responsible for any copyright or licence violations committed by "
          u"users or third parties."_s,
          u"The developer is not responsible for any damage, loss or legal issues arising from the "
          u"use of this app."_s}},
        {u"Acceptance of Terms"_s,
         {u"If you do not agree with these terms, close and uninstall this app now. By agreeing, "
          u"or by continuing to use the app, you confirm that you have read, understood and "
          u"accepted this agreement."_s}},
    };
}

} // namespace

WatchlistAgreementDialog::WatchlistAgreementDialog(QObject *parent) : QObject(parent) {}

QString WatchlistAgreementDialog::title()
{
    return u"Legal Agreement"_s;
}

QString WatchlistAgreementDialog::text()
{
    QStringList blocks;
    // The heading becomes the first line and each paragraph a line below it, so the fourth section
    // gives four lines.
    for (const Section &section : sections())
        blocks.append(QStringList{section.heading, section.paragraphs.join(u'\n')}.join(u'\n'));
    // Joining puts the blank line only between sections, with none after the last.
    return blocks.join(u"\n\n"_s);
}
