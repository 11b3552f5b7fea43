// The agreement dialogs: the reading rule that enables "Accept & Continue", the agreement text,
// and the dialog itself offscreen (layout, scrolling, keyboard, buttons, what does not close it).

#include "legal_agreement_dialog.h"
#include "watchlist_agreement_dialog.h"

#include "tests/support/quick_items.h"

#include <QGuiApplication>
#include <QPointF>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The agreement dialog opened in a window of the given size. answeredWhileOpen records whether
// the dialog still counted as open when it emitted its signal (it must close first).
QString windowWithDialog(int width, int height)
{
    return u"import QtQuick\n"
           u"import QtQuick.Controls\n"
           u"import Velmo.Watchlist\n"
           u"ApplicationWindow {\n"
           u"    width: %1; height: %2; visible: true\n"
           u"    WatchlistAgreementDialog {\n"
           u"        objectName: \"dialog\"\n"
           u"        property var answeredWhileOpen\n"
           u"        onAgreementAccepted: answeredWhileOpen = opened\n"
           u"        onAgreementDeclined: answeredWhileOpen = opened\n"
           u"        Component.onCompleted: open()\n"
           u"    }\n"
           u"}\n"_s.arg(width)
        .arg(height);
}

const QSize tallWindow(1280, 1600); // the box (60 % of the height) holds the whole text
const QSize smallWindow(800, 400);

} // namespace

class TestLegalAgreementDialog : public QObject
{
    Q_OBJECT

    // A popup's items hang below the window's overlay, inside the visual tree.
    static QQuickItem *item(QQuickItem *parent, const QString &name) { return QuickItems::find(parent, name); }

    static void click(QQuickWindow *window, QPointF scenePoint)
    {
        QTest::mouseClick(window, Qt::LeftButton, {}, scenePoint.toPoint());
    }
    static void click(QQuickWindow *window, QQuickItem *target) { QuickItems::click(window, target); }

    // Loads the window, waits until the dialog has finished opening, and finds its parts.
    struct Shown
    {
        QQuickWindow *window = nullptr;
        QObject *dialog = nullptr;
        QQuickItem *scroll = nullptr;
        QQuickItem *accept = nullptr;
        QQuickItem *decline = nullptr;
        QQuickItem *hint = nullptr;

        [[nodiscard]] bool isOpen() const { return dialog->property("opened").toBool(); }
        [[nodiscard]] qreal maxScrollExtent() const { return scroll->property("maxScrollExtent").toReal(); }
        void scrollTo(qreal contentY) const { scroll->setProperty("contentY", contentY); }
    };
    static bool show(QQmlApplicationEngine &engine, QSize size, Shown &shown)
    {
        engine.addImportPath(u"qrc:/qt/qml"_s);
        engine.loadData(windowWithDialog(size.width(), size.height()).toUtf8());
        shown.window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!shown.window || !QTest::qWaitForWindowExposed(shown.window))
            return false;
        shown.dialog = shown.window->findChild<QObject *>(u"dialog"_s);
        if (!shown.dialog || !QTest::qWaitFor([&shown] { return shown.isOpen(); }))
            return false;
        QQuickItem *root = shown.window->contentItem();
        shown.scroll = item(root, u"agreementScroll"_s);
        shown.accept = item(root, u"agreementAccept"_s);
        shown.decline = item(root, u"agreementDecline"_s);
        shown.hint = item(root, u"agreementHint"_s);
        return shown.scroll && shown.accept && shown.decline && shown.hint;
    }

private Q_SLOTS:
    void readingRule_data()
    {
        // First the layout is reported, then the scroll positions (offset, maximum) in order.
        QTest::addColumn<qreal>("laidOutExtent");
        QTest::addColumn<QList<QPointF>>("scrolls");
        QTest::addColumn<bool>("read");

        QTest::newRow("fits exactly") << 0.0 << QList<QPointF>{} << true;
        QTest::newRow("fits with room") << -120.0 << QList<QPointF>{} << true;
        QTest::newRow("overflows, not scrolled") << 1.0 << QList<QPointF>{} << false;
        QTest::newRow("21 px above the end") << 500.0 << QList<QPointF>{{479, 500}} << false;
        QTest::newRow("20 px above the end") << 500.0 << QList<QPointF>{{480, 500}} << true;
        QTest::newRow("19 px above the end") << 500.0 << QList<QPointF>{{481, 500}} << true;
        QTest::newRow("back up stays read") << 500.0 << QList<QPointF>{{500, 500}, {0, 500}} << true;
        QTest::newRow("a later layout does not unread")
            << 500.0 << QList<QPointF>{{500, 500}, {0, 900}} << true;
    }

    void readingRule()
    {
        QFETCH(qreal, laidOutExtent);
        QFETCH(QList<QPointF>, scrolls);
        QFETCH(bool, read);

        LegalAgreementDialog dialog;
        QSignalSpy changed(&dialog, &LegalAgreementDialog::scrolledToEndChanged);
        QVERIFY(!dialog.scrolledToEnd());
        dialog.contentLaidOut(laidOutExtent);
        for (const QPointF &scroll : scrolls)
            dialog.scrolled(scroll.x(), scroll.y());
        // The later laid-out report must not reset a read text either.
        dialog.contentLaidOut(laidOutExtent);
        QCOMPARE(dialog.scrolledToEnd(), read);
        QCOMPARE(changed.size(), read ? 1 : 0);
    }

    void agreementHasFiveSectionsInOrder()
    {
        QCOMPARE(WatchlistAgreementDialog::title(), u"Legal Agreement"_s);

        const QString text = WatchlistAgreementDialog::text();
        const QStringList sections = text.split(u"\n\n"_s);
        const QStringList headings{
            u"No Content is Hosted by This App"_s,     u"User-Provided Playlists Only"_s,
            u"Legal Use Only"_s,                       u"No Liability for Third-Party Content"_s,
            u"Acceptance of Terms"_s,
        };
        QCOMPARE(sections.size(), headings.size());
        for (int i = 0; i < sections.size(); ++i) {
            const QStringList lines = sections.at(i).split(u'\n');
            QCOMPARE(lines.first(), headings.at(i));
            // Each heading has its own paragraphs below it; no stray blank lines in between.
            QVERIFY2(lines.size() >= 2, qPrintable(headings.at(i)));
            for (const QString &line : lines)
                QVERIFY2(!line.trimmed().isEmpty() && line == line.trimmed(), qPrintable(headings.at(i)));
        }
        // The three disclaimers of liability are paragraphs of their own.
        QCOMPARE(sections.at(3).split(u'\n').size(), 4);
    }

    void tallWindowIsReadAtOnce()
    {
        QQmlApplicationEngine engine;
        Shown shown;
        QVERIFY(show(engine, tallWindow, shown));
        QVERIFY(shown.maxScrollExtent() <= 0);
        QVERIFY(shown.accept->isEnabled());
        QVERIFY(shown.accept->hasActiveFocus());
        QVERIFY(!shown.hint->isVisible());
    }

    void smallWindowNeedsScrollingToTheEnd()
    {
        QQmlApplicationEngine engine;
        Shown shown;
        QVERIFY(show(engine, smallWindow, shown));
        const qreal max = shown.maxScrollExtent();
        QVERIFY(max > 20);
        QVERIFY(!shown.accept->isEnabled());
        QVERIFY(shown.hint->isVisible());

        // The box is 85 % of the window wide and 60 % of it high (the scroll area sits inside
        // the box's 2 px frame).
        QCOMPARE(shown.scroll->width() + 4, smallWindow.width() * 0.85);
        QCOMPARE(shown.scroll->height() + 4, smallWindow.height() * 0.6);

        shown.scrollTo(max - 21);
        QVERIFY(!shown.accept->isEnabled());
        shown.scrollTo(max - 19);
        QVERIFY(shown.accept->isEnabled());
        QVERIFY(!shown.hint->isVisible());
        shown.scrollTo(0);
        QVERIFY(shown.accept->isEnabled());

        // A click on the now enabled button answers the dialog.
        QSignalSpy accepted(shown.dialog, SIGNAL(agreementAccepted()));
        click(shown.window, shown.accept);
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(shown.dialog->property("answeredWhileOpen"), QVariant(false));
        QTRY_VERIFY(!shown.dialog->property("visible").toBool());
    }

    void keyboardScrollsAndAnswers()
    {
        QQmlApplicationEngine engine;
        Shown shown;
        QVERIFY(show(engine, smallWindow, shown));
        QSignalSpy accepted(shown.dialog, SIGNAL(agreementAccepted()));
        QVERIFY(shown.scroll->hasActiveFocus());

        QTest::keyClick(shown.window, Qt::Key_Down);
        const qreal afterDown = shown.scroll->property("contentY").toReal();
        QVERIFY(afterDown > 0);
        QTest::keyClick(shown.window, Qt::Key_PageDown);
        QVERIFY(shown.scroll->property("contentY").toReal() > afterDown);
        QTest::keyClick(shown.window, Qt::Key_PageUp);
        QCOMPARE(shown.scroll->property("contentY").toReal(), afterDown);
        QVERIFY(!shown.accept->isEnabled());
        QTest::keyClick(shown.window, Qt::Key_End);
        QCOMPARE(shown.scroll->property("contentY").toReal(), shown.maxScrollExtent());
        QVERIFY(shown.accept->isEnabled());
        // The button that has just been enabled takes the focus, and shows it.
        QVERIFY(shown.accept->hasActiveFocus());
        QVERIFY(item(shown.window->contentItem(), u"agreementAcceptFocus"_s)->isVisible());

        // Tab goes round the text and the buttons; the arrows move between the buttons and up to
        // the text; Return presses the focused button.
        QTest::keyClick(shown.window, Qt::Key_Tab);
        QVERIFY(shown.scroll->hasActiveFocus());
        QTest::keyClick(shown.window, Qt::Key_Tab);
        QVERIFY(shown.decline->hasActiveFocus());
        QTest::keyClick(shown.window, Qt::Key_Up);
        QVERIFY(shown.scroll->hasActiveFocus());
        QTest::keyClick(shown.window, Qt::Key_Tab);
        QTest::keyClick(shown.window, Qt::Key_Right);
        QVERIFY(shown.accept->hasActiveFocus());
        QTest::keyClick(shown.window, Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);
    }

    void declineClosesThenSignals_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("before reading") << smallWindow;
        QTest::newRow("after reading") << tallWindow;
    }

    void declineClosesThenSignals()
    {
        QFETCH(QSize, windowSize);
        QQmlApplicationEngine engine;
        Shown shown;
        QVERIFY(show(engine, windowSize, shown));
        QSignalSpy accepted(shown.dialog, SIGNAL(agreementAccepted()));
        QSignalSpy declined(shown.dialog, SIGNAL(agreementDeclined()));

        click(shown.window, shown.decline);
        QCOMPARE(declined.size(), 1);
        QCOMPARE(accepted.size(), 0);
        QCOMPARE(shown.dialog->property("answeredWhileOpen"), QVariant(false));
        QTRY_VERIFY(!shown.dialog->property("visible").toBool());
    }

    void onlyTheButtonsAnswer()
    {
        QQmlApplicationEngine engine;
        Shown shown;
        QVERIFY(show(engine, smallWindow, shown));
        QSignalSpy accepted(shown.dialog, SIGNAL(agreementAccepted()));
        QSignalSpy declined(shown.dialog, SIGNAL(agreementDeclined()));

        // Outside the dialog (the box is centred and 85 % wide), Escape, and the disabled button.
        click(shown.window, QPointF(5, 5));
        QTest::keyClick(shown.window, Qt::Key_Escape);
        click(shown.window, shown.accept);
        QVERIFY(shown.isOpen());
        QCOMPARE(accepted.size() + declined.size(), 0);
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(u"Material"_s);
    TestLegalAgreementDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_legal_agreement_dialog.moc"
