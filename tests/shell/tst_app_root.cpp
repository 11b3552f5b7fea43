// The application root as the host starts it: window settings, theme toggling, and the notice
// for a preferences file that had to be set aside.

#include "my_app.h"
#include "tests/support/app_under_test.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test runs the slots in declared order, all on the one root loaded by initTestCase, so what a
// slot leaves behind is what the next one finds: the theme goes back to light, and the notice
// stays up until the last slot dismisses it.
class TestAppRoot : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // Declared after the data folder and so destroyed before it: the folder is still there while
    // the application shuts down.
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;
    MyApp *_root = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the application is built, so that it starts on this folder and the damaged
        // file in it.
        qputenv("VELMO_DATA_DIR", _dataDir.path().toUtf8());
        QFile damaged(_dataDir.filePath(u"preferences.json"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Neither the array nor the object is closed, so this cannot be parsed as JSON; the last
        // test needs the notice it causes.
        damaged.write("{\"velmo_saved_playlists_v2\": [");
        damaged.close();

        _app = std::make_unique<AppUnderTest>();
        // Assigns and tests in one: a null window fails here instead of at findChild.
        QVERIFY((_window = _app->load()));
        _root = _window->findChild<MyApp *>();
        QVERIFY(_root);
    }

    void windowIsSetUpAsTheHostExpects()
    {
        QCOMPARE(_window->title(), u"Velmo Player"_s);
        QCOMPARE(_window->size(), QSize(1280, 720));
        QCOMPARE(_window->position(), QPoint(10, 10));
        QVERIFY(!_window->isVisible()); // the host shows it after the first frame
    }

    void themeStartsLightAndTogglesBack()
    {
        QVERIFY(!_root->darkMode());
        QCOMPARE(_root->pageBackground(), QColor(u"#FEFEFE"_s));
        _root->toggleTheme();
        QVERIFY(_root->darkMode());
        QCOMPARE(_root->pageBackground(), QColor(u"#213333"_s));
        QCOMPARE(_root->dividerColor(), QColor(u"#424242"_s));
        _root->toggleTheme();
        QVERIFY(!_root->darkMode());
        QCOMPARE(_root->dividerColor(), QColor(u"#E0E0E0"_s));
    }

    void damagedPreferencesAreReportedOnce()
    {
        QVERIFY(_root->notice().contains(u"damaged"_s));
        QObject *bar = _window->findChild<QObject *>(u"noticeBar"_s);
        QVERIFY(bar);
        QVERIFY(bar->property("visible").toBool());
        _root->dismissNotice();
        QVERIFY(_root->notice().isEmpty());
        QVERIFY(!bar->property("visible").toBool());
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    TestAppRoot test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_root.moc"
