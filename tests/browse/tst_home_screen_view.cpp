// The home screen as the user meets it, driven through the real root offscreen: the agreement
// on first start (declining closes the window and stores nothing; accepting is remembered, and
// works with the keyboard alone), adding a playlist with the keyboard through both steps of the
// card (whose button reads in either theme, disabled too), renaming and deleting through the
// dialogs, and "Continue Watching" following the watch history.

#include "legal_agreement_store.h"
#include "my_app.h"
#include "preference_store.h"
#include "velmo_playlist_store.h"
#include "velmo_watch_history_service.h"
#include "tests/support/app_under_test.h"
#include "tests/support/quick_items.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using QuickItems::click;
using QuickItems::find;

namespace {

// Contrast between two colours as the accessibility guidelines reckon it: 1 (none) to 21.
qreal contrast(QColor a, QColor b)
{
    const auto luminance = [](QColor colour) {
        const auto linear = [](qreal channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const qreal lighter = std::max(luminance(a), luminance(b));
    const qreal darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// How well the label of `button` stands out on screen: its body is read beside the label (inside
// the rounded end), the label as its pixel that differs most from the body.
qreal labelContrast(QQuickWindow *window, QQuickItem *button)
{
    const QImage image = window->grabWindow();
    const qreal scale = image.devicePixelRatio();
    const auto pixel = [&](QQuickItem *item, QPointF at) {
        const QPointF scene = item->mapToScene(at) * scale;
        return image.pixelColor(scene.toPoint());
    };
    const QColor body = pixel(button, {button->height() / 2, button->height() / 2});
    QQuickItem *label = button->property("contentItem").value<QQuickItem *>();
    qreal best = 1;
    for (int y = 0; y < int(label->height()); ++y) {
        for (int x = 0; x < int(label->width()); ++x)
            best = std::max(best, contrast(body, pixel(label, {x + 0.5, y + 0.5})));
    }
    return best;
}

} // namespace

class TestHomeScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;

    // The preferences as the next start of the program reads them.
    [[nodiscard]] std::unique_ptr<PreferenceStore> preferences() const
    {
        return std::make_unique<PreferenceStore>(_dataDir.filePath(u"preferences.json"_s));
    }

    void acceptAgreement() const { LegalAgreementStore(*preferences()).acceptWatchlistAgreement(); }
    [[nodiscard]] bool agreementAccepted() const
    {
        return LegalAgreementStore(*preferences()).hasAcceptedWatchlistAgreement();
    }

    static bool isShown(QQuickWindow *window, const QString &name)
    {
        QQuickItem *item = find(window, name);
        return item && item->isVisible();
    }

    // Dialogs are popups: objects beside the items, found through the object tree.
    static bool agreementOpen(QQuickWindow *window)
    {
        QObject *dialog = window->findChild<QObject *>(u"watchlistAgreementDialog"_s);
        return dialog && dialog->property("opened").toBool();
    }

    static void typeAndEnter(QQuickWindow *window, const QString &text)
    {
        for (const QChar character : text) // QTest has no keyClicks for a QWindow
            QTest::keyClick(window, character.toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VELMO_DATA_DIR", _dataDir.path().toUtf8());
    }

    void decliningTheAgreementClosesTheWindowAndStoresNothing()
    {
        preferences()->remove(u"watchlist_agreement_accepted"_s);
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QTRY_VERIFY(agreementOpen(window));
        click(window, find(window, u"agreementDecline"_s));
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!agreementAccepted());
    }

    void acceptingTheAgreementIsRemembered()
    {
        {
            AppUnderTest app;
            QQuickWindow *window = app.show();
            QVERIFY(window);
            QTRY_VERIFY(agreementOpen(window));
            QQuickItem *text = find(window, u"agreementScroll"_s);
            text->setProperty("contentY", text->property("contentHeight").toReal() - text->height());
            QQuickItem *accept = find(window, u"agreementAccept"_s);
            QTRY_VERIFY(accept->isEnabled());
            click(window, accept);
            QTRY_VERIFY(agreementAccepted());
            QTRY_VERIFY(!agreementOpen(window));
        }
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QTest::qWait(200); // the first frames: no dialog comes up again
        QVERIFY(!agreementOpen(window));
    }

    // Without a mouse (a keyboard, or a remote whose arrows arrive as arrow keys): the text has
    // the focus as the dialog opens, End scrolls it to its end, the enabled "Accept & Continue"
    // takes the focus and Enter accepts.
    void theAgreementIsPassedWithTheKeyboardAlone()
    {
        preferences()->remove(u"watchlist_agreement_accepted"_s);
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QTRY_VERIFY(agreementOpen(window));
        QQuickItem *text = find(window, u"agreementScroll"_s);
        QQuickItem *accept = find(window, u"agreementAccept"_s);
        QTRY_VERIFY(text->hasActiveFocus());
        QVERIFY(!accept->isEnabled()); // the window is too small for the whole text

        QTest::keyClick(window, Qt::Key_End);
        QTRY_VERIFY(accept->isEnabled());
        QTRY_VERIFY(accept->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Enter);
        QTRY_VERIFY(agreementAccepted());
        QTRY_VERIFY(!agreementOpen(window));
    }

    void addingAPlaylistWithTheKeyboard()
    {
        acceptAgreement();
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QVERIFY(isShown(window, u"noPlaylists"_s));
        QVERIFY(isShown(window, u"addPlaylistHint"_s));

        click(window, find(window, u"addPlaylistButton"_s));
        QTRY_VERIFY(find(window, u"urlFieldInput"_s)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Return); // nothing typed yet
        QTRY_COMPARE(find(window, u"urlFieldHint"_s)->property("text").toString(), u"Please enter your playlist"_s);

        typeAndEnter(window, u"http://127.0.0.1:9/list.m3u"_s);
        QTRY_VERIFY(find(window, u"nameFieldInput"_s)->hasActiveFocus());
        typeAndEnter(window, u"Evening"_s);

        // The saved playlist opens at once in the channel browser.
        QQuickItem *stack = find(window, u"rootStack"_s);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(isShown(window, u"playlistScreen"_s));
        QCOMPARE(app.services->browse()->playlists().loadPlaylists().value(0).name, u"Evening"_s);
        QTRY_VERIFY(!stack->property("busy").toBool()); // the push transition is over
        click(window, find(window, u"pageBack"_s));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);

        QTRY_VERIFY(isShown(window, u"savedPlaylistTile"_s));
        QCOMPARE(find(window, u"savedPlaylistName"_s)->property("text").toString(), u"Evening"_s);
        QVERIFY(!isShown(window, u"noPlaylists"_s));
        QTRY_VERIFY(!isShown(window, u"addPlaylistCard"_s)); // once its closing fade is over
    }

    // "Open file…" beside the address: the chosen file fills the card, which moves on to its name.
    void aPlaylistFileFromTheFileDialog()
    {
        acceptAgreement();
        QFile playlist(_dataDir.filePath(u"Late Shows.m3u"_s));
        QVERIFY(playlist.open(QIODevice::WriteOnly));
        playlist.write("#EXTM3U\n#EXTINF:-1,Late One\nhttp://127.0.0.1:9/1.ts\n");
        playlist.close();
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);

        click(window, find(window, u"addPlaylistButton"_s));
        QTRY_VERIFY(find(window, u"urlFieldInput"_s)->hasActiveFocus()); // the card is open
        QObject *dialog = window->findChild<QObject *>(u"playlistFileDialog"_s);
        QVERIFY(dialog);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(_dataDir.path()));
        // The card unfolds in a clipping area: a click lands once it is fully open.
        QQuickItem *card = find(window, u"addPlaylistCard"_s);
        QTRY_COMPARE(card->parentItem()->parentItem()->height(), card->implicitHeight());
        click(window, find(window, u"openFileButton"_s));
        QTRY_VERIFY(dialog->property("visible").toBool());

        // The file, chosen in the dialog's list (a popup above the window's items).
        QQuickItem *file = nullptr;
        QTRY_VERIFY((file = QuickItems::findText(window->contentItem(), u"Late Shows.m3u"_s)));
        const QPoint at = file->mapToScene({file->width() / 2, file->height() / 2}).toPoint();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);

        QTRY_VERIFY(find(window, u"nameFieldInput"_s)->hasActiveFocus());
        QCOMPARE(find(window, u"nameFieldInput"_s)->property("text").toString(), u"Late Shows"_s);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(isShown(window, u"playlistScreen"_s));
        QCOMPARE(app.services->browse()->playlists().loadPlaylists().value(0).url,
                 QUrl::fromLocalFile(playlist.fileName()).toString(QUrl::FullyEncoded));
    }

    // The card's primary button must read (3:1 at least) in either theme, also while it is
    // disabled as a playlist is being saved (the test disables it as the save does).
    void theSaveButtonReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("light") << false << true;
        QTest::newRow("dark") << true << true;
        QTest::newRow("light, disabled") << false << false;
        QTest::newRow("dark, disabled") << true << false;
    }

    void theSaveButtonReads()
    {
        QFETCH(bool, dark);
        QFETCH(bool, enabled);
        acceptAgreement();
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        MyApp *root = window->findChild<MyApp *>();
        QVERIFY(root);
        if (dark)
            root->toggleTheme();
        QCOMPARE(root->darkMode(), dark);
        // Tall enough that the card's foot never lies under a notice at the window's foot (one
        // comes up where there is no credential store).
        window->resize(1280, 1000);

        click(window, find(window, u"addPlaylistButton"_s));
        QTRY_VERIFY(find(window, u"urlFieldInput"_s)->hasActiveFocus());
        typeAndEnter(window, u"http://127.0.0.1:9/list.m3u"_s);
        QTRY_VERIFY(find(window, u"nameFieldInput"_s)->hasActiveFocus());
        QQuickItem *save = find(window, u"addFlowNext"_s);
        QCOMPARE(save->property("text").toString(), u"Save & Open"_s);
        save->setEnabled(enabled);
        QTRY_VERIFY2(labelContrast(window, save) >= 3,
                     qPrintable(u"contrast %1"_s.arg(labelContrast(window, save))));
    }

    void renamingAndDeletingThroughTheDialogs()
    {
        acceptAgreement();
        VelmoPlaylistStore(*preferences()).savePlaylists({{u"http://127.0.0.1:9/a.m3u"_s, u"Old"_s}});
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QQuickItem *notice = find(window, u"homeNotice"_s);

        click(window, find(window, u"savedPlaylistRename"_s));
        QTRY_VERIFY(find(window, u"renameField"_s) && find(window, u"renameField"_s)->hasActiveFocus());
        typeAndEnter(window, u"Kitchen"_s); // the current name is selected: typing replaces it
        QTRY_COMPARE(notice->property("text").toString(), u"Playlist renamed to \"Kitchen\""_s);
        QCOMPARE(find(window, u"savedPlaylistName"_s)->property("text").toString(), u"Kitchen"_s);
        QObject *renameDialog = window->findChild<QObject *>(u"renameDialog"_s);
        QTRY_VERIFY(!renameDialog->property("visible").toBool()); // closed, and the new tile laid out

        click(window, find(window, u"savedPlaylistDelete"_s));
        QObject *dialog = window->findChild<QObject *>(u"deleteDialog"_s);
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        QCOMPARE(dialog->property("message").toString(), u"Remove \"Kitchen\" from saved playlists?"_s);
        click(window, find(window, u"confirmAccept"_s));
        QTRY_COMPARE(notice->property("text").toString(), u"Playlist removed"_s);
        QVERIFY(app.services->browse()->playlists().loadPlaylists().isEmpty());
        QTRY_VERIFY(isShown(window, u"noPlaylists"_s));
    }

    void continueWatchingFollowsTheHistory()
    {
        acceptAgreement();
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QVERIFY(!isShown(window, u"continueWatching"_s));
        app.services->history().updateProgress(u"Film"_s, u"http://m/f"_s, std::nullopt, 10min, 40min);
        QTRY_VERIFY(isShown(window, u"continueWatching"_s));
        QTRY_COMPARE(find(window, u"remainingBadge"_s)->property("text").toString(), u"30m 0s left"_s);
        QCOMPARE(find(window, u"percentWatched"_s)->property("text").toString(), u"25% watched"_s);

        click(window, find(window, u"removeFromContinueWatching"_s));
        QTRY_VERIFY(!isShown(window, u"continueWatching"_s));
        QTRY_COMPARE(find(window, u"homeNotice"_s)->property("text").toString(), u"Removed from Continue Watching"_s);
    }
};

QTEST_MAIN(TestHomeScreenView)
#include "tst_home_screen_view.moc"
