// Keyboard and remote: remote-key texts and the host's channel, the going-back key on the root
// page stack, arrow-key focus moves, Enter/Select activation of buttons and TV focusables, the
// focus effect of a TV focusable, and the drawer driven from the keyboard.

#include "app_services.h"
#include "custom_drawer/drawer_user_controller.h"
#include "main.h"
#include "preference_store.h"
#include "tv_focus_system.h"
#include "tv_platform_service.h"
#include "legal_agreement_store.h"

#include "tests/support/quick_items.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExpression>
#include <QQuickStyle>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using QuickItems::find;

// Two rows of controls with a text field between them; a hidden and a disabled button right of
// "b"; a TV focusable holding a button and a plain focusable item, inside a row that counts the
// keys passing through; and a plain item that takes focus without being a control.
// Every control counts its activations in `hits`.
constexpr char focusLayout[] =
    "import QtQuick\n"
    "import QtQuick.Controls\n"
    "import Velmo\n"
    "Window {\n"
    "    id: root\n"
    "    required property TVPlatformService platform\n"
    "    width: 600; height: 400\n"
    "    TVNavigationWrapperView {\n"
    "        platform: root.platform\n"
    "        anchors.fill: parent\n"
    "        focus: true\n"
    "        Button { objectName: 'a'; x: 10; y: 10; width: 100; height: 40\n"
    "                 property int hits: 0; onClicked: hits++ }\n"
    "        Button { objectName: 'b'; x: 250; y: 10; width: 100; height: 40\n"
    "                 property int hits: 0; onClicked: hits++ }\n"
    "        Button { x: 450; y: 10; width: 100; height: 40; visible: false }\n"
    "        Button { x: 450; y: 10; width: 100; height: 40; enabled: false }\n"
    "        TextField { objectName: 'field'; x: 10; y: 100; width: 100; height: 40 }\n"
    "        Button { objectName: 'c'; x: 10; y: 200; width: 100; height: 40\n"
    "                 property int hits: 0; onClicked: hits++ }\n"
    "        ItemDelegate { objectName: 'd'; x: 250; y: 200; width: 100; height: 40; focusPolicy: Qt.StrongFocus\n"
    "                       property int hits: 0; onClicked: hits++ }\n"
    "        Item {\n"
    "            objectName: 'tileRow'\n"
    "            property int passed: 0\n"
    "            Keys.onPressed: event => { passed++; event.accepted = false }\n"
    "            TVFocusable {\n"
    "                objectName: 'tile'; x: 450; y: 200; width: 100; height: 60\n"
    "                property int hits: 0; onSelect: hits++\n"
    "                Button { objectName: 'inner'; x: 10; y: 10; width: 30; height: 30\n"
    "                         property int hits: 0; onClicked: hits++ }\n"
    "                Item { objectName: 'innerItem'; x: 50; y: 10; width: 30; height: 30 }\n"
    "            }\n"
    "        }\n"
    "        Item { objectName: 'plain'; x: 10; y: 300; width: 50; height: 50 }\n"
    "    }\n"
    "}\n";

// The second tile asks for the focus, so focus given by mere order, to the first tile, would be
// noticed.
constexpr char autofocusLayout[] =
    "import QtQuick\n"
    "import Velmo\n"
    "Window {\n"
    "    width: 300; height: 100\n"
    "    TVFocusable { objectName: 'first'; x: 10; y: 10; width: 80; height: 80 }\n"
    "    TVFocusable { objectName: 'second'; x: 150; y: 10; width: 80; height: 80; autofocus: true }\n"
    "}\n";

// The controls of the focus layout that carry a `hits` counter: init() clears them and
// activation() reads them all. 'field', 'plain' and 'innerItem' have none. A control added to the
// layout with a counter belongs in this list too.
const QStringList counted{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"tile"_s, u"inner"_s};

// Delivers press and release straight to the window and returns when both are handled, so the
// caller can check the result at once. Unlike QTest::keyClick it can mark them as repeats of a
// held key. The events carry no text.
void sendKey(QQuickWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QGuiApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QGuiApplication::sendEvent(window, &release);
}

// The whole application as the host starts it, shown offscreen.
struct RunningApp
{
    // Before the engine: the services outlive the views that use them.
    std::unique_ptr<AppServices> services;
    QQmlApplicationEngine engine;
    // Owned by the engine; null until start() has loaded the root.
    QQuickWindow *window = nullptr;

    // False as soon as a step fails: the root did not load, its first object is no window, or the
    // window was not exposed in time. The services are made here rather than with the object, so
    // that the data folder can be set up first.
    bool start()
    {
        services = std::make_unique<AppServices>();
        if (!VelmoApp::main(engine, *services))
            return false;
        // value(0) gives null for an empty list, and the cast passes that on to the check below.
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            return false;
        window->show();
        return QTest::qWaitForWindowExposed(window);
    }
    QQuickItem *item(const QString &name) const { return find(window->contentItem(), name); }
};

} // namespace

// The order of the slots matters, as Qt Test runs them as declared: first those on the whole
// application, then those that need no window, then those on the focus layout, which is made on
// first use. A new test on the application belongs before the ones that make a wrapper of their
// own.
class TestTVFocus : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // One application for the whole run (the toolkit style can be chosen only once). Its wrapper
    // is the remote-key listener until another wrapper is made: the tests that go through it
    // come first, and the focus layout (a wrapper of its own) is made after them.
    RunningApp _app;
    // The engine and the platform service stand before _layout, since members are destroyed in
    // reverse order: the window goes first, while both are still there.
    QQmlEngine _engine;
    TVPlatformService _layoutPlatform;
    std::unique_ptr<QQuickWindow> _layout;

    // Builds a window from QML text. The result is null, with the QML errors logged, when the
    // object cannot be created, and null as well when its root is not a window. The caller owns
    // the window.
    std::unique_ptr<QQuickWindow> createWindow(const char *qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&_engine);
        component.setData(qml, QUrl());
        // The values are given at creation because the focus layout's `platform` is a required
        // property: without one the object would not be created.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        if (!object)
            qWarning().noquote() << component.errorString();
        return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow *>(object.release()));
    }
    // Makes the layout on the first call and keeps it for the later tests. Null if it could not be
    // made; a window that does not become active is logged and still returned.
    QQuickWindow *layout()
    {
        if (!_layout) {
            // The layout's wrapper listens to a platform service of its own.
            _layout = createWindow(focusLayout, {{u"platform"_s, QVariant::fromValue(&_layoutPlatform)}});
            if (_layout) {
                _layout->show();
                if (!QTest::qWaitForWindowActive(_layout.get()))
                    qWarning() << "The focus layout did not become active";
            }
        }
        return _layout.get();
    }
    // Goes through layout(), so the first look-up of an item also creates the window.
    QQuickItem *item(const QString &name) { return find(layout()->contentItem(), name); }
    // Empty when nothing has the focus, and also when the focused item has no object name.
    QString focusedName()
    {
        QQuickItem *focus = layout()->activeFocusItem();
        return focus ? focus->objectName() : QString();
    }

private Q_SLOTS:
    // The order counts: the folder is set and the agreement stored before the application starts
    // on them.
    void initTestCase()
    {
        QVERIFY(_dataDir.isValid());
        qputenv("VELMO_DATA_DIR", _dataDir.path().toUtf8());
        // No agreement dialog over the screens (it would hold the keyboard).
        PreferenceStore preferences(_dataDir.filePath(u"preferences.json"_s));
        LegalAgreementStore(preferences).acceptWatchlistAgreement();
        QVERIFY(_app.start());
        // start() waits only for exposure; the keyboard tests also need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(_app.window));
        // The layouts' engine is separate from the application's and has to be told where `import
        // Velmo` is found.
        _engine.addImportPath(u"qrc:/qt/qml"_s);
    }

    // Runs before each test row. It must not call item() until the layout exists: that would
    // create it, wrapper included, before the application's tests have run.
    void init()
    {
        if (!_layout)
            return;
        for (const QString &name : counted)
            item(name)->setProperty("hits", 0);
        item(u"tileRow"_s)->setProperty("passed", 0);
    }

    // The stack holds the drawer navigation from the start, so n pushes make a depth of n + 1: two
    // pushes give 3, and one step back leaves 2.
    void goingBackKey_data()
    {
        QTest::addColumn<int>("pushes");
        QTest::addColumn<QString>("key"); // empty: the keyboard's Back key instead of the remote
        QTest::addColumn<int>("depth");

        QTest::newRow("one page: back to the drawer navigation") << 1 << u"menu"_s << 1;
        QTest::newRow("two pages: one page back") << 2 << u"menu"_s << 2;
        // The first page stays: at depth 1 the key must not empty the stack.
        QTest::newRow("nothing pushed: nothing happens") << 0 << u"menu"_s << 1;
        QTest::newRow("other remote key") << 1 << u"select"_s << 2;
        QTest::newRow("keyboard Back key") << 1 << QString() << 1;
    }

    void goingBackKey()
    {
        QFETCH(int, pushes);
        QFETCH(QString, key);
        QFETCH(int, depth);

        QQuickItem *stack = _app.item(u"rootStack"_s);
        QVERIFY(stack);
        for (int i = 0; i < pushes; ++i) {
            // Evaluated with the stack as scope object, so `push` is the stack's own method. An
            // empty Item is page enough, as only the depth is checked.
            QQmlExpression push(qmlContext(stack), stack,
                                u"push(Qt.createQmlObject('import QtQuick; Item {}', this))"_s);
            push.evaluate();
            QVERIFY2(!push.hasError(), qPrintable(push.error().toString()));
        }
        QCOMPARE(stack->property("depth").toInt(), pushes + 1);

        // Two ways in: a key event at the window, or the message the host sends for its remote.
        // Both have to end in the same step back.
        if (key.isEmpty())
            QTest::keyClick(_app.window, Qt::Key_Back);
        else
            _app.services->tvPlatform()->handlePlatformMessage(u"com.velmo/tv_remote", u"onRemoteKey",
                                                               {{u"key"_s, key}});
        QCOMPARE(stack->property("depth").toInt(), depth);

        // pop(null) goes back to the first page however many lie above it, and Immediate skips the
        // transition, so the next row starts from depth 1 again.
        QQmlExpression reset(qmlContext(stack), stack, u"pop(null, StackView.Immediate)"_s);
        reset.evaluate();
        QCOMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!stack->property("busy").toBool()); // the drawer navigation is in place again
    }

    void drawerByKeyboard()
    {
        RunningApp &app = _app;
        auto *controller = app.window->findChild<DrawerUserController *>(u"drawerController"_s);
        QVERIFY(controller);
        // Waits until the strip rests at the closed end, so that the keys below do not meet a
        // drawer still on its way.
        QTRY_COMPARE(controller->scrollPosition(), controller->drawerWidth());
        const auto focused = [&app] {
            QQuickItem *focus = app.window->activeFocusItem();
            return focus ? focus->objectName() : QString();
        };

        // Sets a known starting point, as if reached by Tab, whatever had the focus before.
        app.item(u"menuButton"_s)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(app.window, Qt::Key_Tab);
        QCOMPARE(focused(), u"themeButton"_s);
        // The way back is by arrow key: Tab and the arrows have to agree on which buttons are
        // neighbours.
        QTest::keyClick(app.window, Qt::Key_Left);
        QCOMPARE(focused(), u"menuButton"_s);

        // Enter on the menu button opens the drawer; the entries take the focus.
        QTest::keyClick(app.window, Qt::Key_Return);
        // The drawer opens by scrolling, so both the state and the focus are waited for. Which
        // entry gets the focus is left open; only the prefix of its name is checked.
        QTRY_VERIFY(controller->isOpen());
        QTRY_VERIFY(focused().startsWith(u"drawerEntry_"_s));

        // From the entries right to the menu button and back.
        QTest::keyClick(app.window, Qt::Key_Right);
        QCOMPARE(focused(), u"menuButton"_s);
        QTest::keyClick(app.window, Qt::Key_Left);
        QVERIFY(focused().startsWith(u"drawerEntry_"_s));

        QTest::keyClick(app.window, Qt::Key_Escape);
        QTRY_COMPARE(controller->scrollPosition(), controller->drawerWidth());
        QVERIFY(!controller->isOpen());
        // Closed, the covered entries are out of reach.
        app.item(u"menuButton"_s)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(app.window, Qt::Key_Down);
        QVERIFY(!focused().startsWith(u"drawerEntry_"_s));
    }

    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: none

        // The known texts, in declared order: the third one is the going-back key.
        const char *const names[] = {"select", "playPause", "menu", "up", "down", "left", "right"};
        // The position in the list is the expected enum value: "select" is 0, "menu" is 2, "right"
        // is 6. Reordering the enum therefore fails here.
        for (int value = 0; value < 7; ++value)
            QTest::newRow(names[value]) << QString::fromLatin1(names[value]) << value;
        // The match is exact, with no case folding and no trimming, and an unknown or empty text
        // gives no key rather than a default one.
        QTest::newRow("capitalised") << u"Menu"_s << -1;
        QTest::newRow("upper case") << u"SELECT"_s << -1;
        QTest::newRow("padded") << u" up"_s << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("other key") << u"back"_s << -1;
    }

    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto key = TVRemoteKey::fromString(text);
        // -1 cannot be mistaken for a key, as the known values run from 0 to 6.
        QCOMPARE(key ? int(*key) : -1, value);
    }

    void platformMessages_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<int>("delivered"); // -1: nothing

        // The good channel and method. Each row that delivers nothing departs from a good message
        // in one point only, so a failure tells which check is missing.
        const QString channel = u"com.velmo/tv_remote"_s;
        const QString method = u"onRemoteKey"_s;
        QTest::newRow("menu") << channel << method << QVariantMap{{u"key"_s, u"menu"_s}} << int(TVRemoteKey::menu);
        QTest::newRow("right") << channel << method << QVariantMap{{u"key"_s, u"right"_s}} << int(TVRemoteKey::right);
        QTest::newRow("capitalised text") << channel << method << QVariantMap{{u"key"_s, u"Menu"_s}} << -1;
        QTest::newRow("unknown text") << channel << method << QVariantMap{{u"key"_s, u"home"_s}} << -1;
        // 2 is the value of menu itself and still not accepted: the argument has to be text.
        QTest::newRow("number instead of text") << channel << method << QVariantMap{{u"key"_s, 2}} << -1;
        QTest::newRow("no key") << channel << method << QVariantMap{{u"code"_s, u"menu"_s}} << -1;
        QTest::newRow("other method") << channel << u"onKey"_s << QVariantMap{{u"key"_s, u"menu"_s}} << -1;
        QTest::newRow("other channel") << u"com.velmo/player"_s << method << QVariantMap{{u"key"_s, u"menu"_s}} << -1;
    }

    void platformMessages()
    {
        QFETCH(QString, channel);
        QFETCH(QString, method);
        QFETCH(QVariantMap, arguments);
        QFETCH(int, delivered);

        QList<int> keys;
        TVPlatformService service;
        // Collects into the local list, which is compared without waiting, so the key has to be
        // delivered by the time handlePlatformMessage returns.
        service.setupRemoteKeyListener([&keys](TVRemoteKey::Value key) { keys.append(int(key)); });
        service.handlePlatformMessage(channel, method, arguments);
        service.setupRemoteKeyListener({});
        // Comparing the whole list also catches a key that is delivered twice.
        QCOMPARE(keys, delivered < 0 ? QList<int>{} : QList<int>{delivered});
    }

    // A wrapper starts listening when it gets its platform service and has to stop when it is
    // destroyed. The inner block ends its life while the service goes on.
    void wrapperListensWhileItLives()
    {
        TVPlatformService service;
        const auto send = [&service](const QString &key) {
            service.handlePlatformMessage(u"com.velmo/tv_remote", u"onRemoteKey", {{u"key"_s, key}});
        };
        {
            TVNavigationWrapper wrapper;
            wrapper.setPlatform(&service);
            QVERIFY(service.hasRemoteKeyListener());
            QSignalSpy goBack(&wrapper, &TVNavigationWrapper::goBackRequested);
            send(u"menu"_s); // nothing to go back to
            wrapper.setCanGoBack(true);
            send(u"select"_s);
            send(u"up"_s);
            // Covers all three sends so far: menu while going back was not possible, and two other
            // keys once it was.
            QCOMPARE(goBack.size(), 0);
            send(u"menu"_s);
            QCOMPARE(goBack.size(), 1);

            // Only the owner takes its handler away.
            QObject stranger;
            service.removeRemoteKeyListener(&stranger);
            QVERIFY(service.hasRemoteKeyListener());
        }
        QVERIFY(!service.hasRemoteKeyListener());
        send(u"menu"_s); // must not reach the destroyed wrapper
    }

    // The expected moves follow from the focus layout: 'a' and 'b' at y 10, the text field at 100,
    // 'c', 'd' and 'tile' at 200, 'plain' at 300.
    void arrowKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("to");

        QTest::newRow("right") << u"a"_s << int(Qt::Key_Right) << false << u"b"_s;
        QTest::newRow("left") << u"b"_s << int(Qt::Key_Left) << false << u"a"_s;
        // The text field at y 100 is nearer, but the arrows do not stop in it; 'c' at 200 is the
        // next control in the column.
        QTest::newRow("down over the text field") << u"a"_s << int(Qt::Key_Down) << false << u"c"_s;
        QTest::newRow("up over the text field") << u"c"_s << int(Qt::Key_Up) << false << u"a"_s;
        // Down leaves the text field, while Right in the next row stays with it, where it belongs
        // to the text cursor.
        QTest::newRow("down out of the text field") << u"field"_s << int(Qt::Key_Down) << false << u"c"_s;
        QTest::newRow("right stays in the text field") << u"field"_s << int(Qt::Key_Right) << false << u"field"_s;
        // 'd' has the same x as 'b', 250. The text field is nearer in height, at 100 against 200,
        // but lies off to the left.
        QTest::newRow("straight below beats nearer aside") << u"b"_s << int(Qt::Key_Down) << false << u"d"_s;
        // Two buttons stand right of 'b' at x 450, one hidden and one disabled. The next item to
        // the right that can take the focus is 'tile', lower down at y 200.
        QTest::newRow("past hidden and disabled") << u"b"_s << int(Qt::Key_Right) << false << u"tile"_s;
        QTest::newRow("to a TV focusable") << u"d"_s << int(Qt::Key_Right) << false << u"tile"_s;
        // The press is sent as a repeat, so this shows that a held key keeps moving the focus.
        QTest::newRow("held key repeats") << u"a"_s << int(Qt::Key_Right) << true << u"b"_s;
        QTest::newRow("nothing above") << u"a"_s << int(Qt::Key_Up) << false << u"a"_s;
        // 'plain' holds the focus without being a control, and nothing lies below it. The move
        // goes to the first control instead of being worked out from there.
        QTest::newRow("no control focused: the first") << u"plain"_s << int(Qt::Key_Down) << false << u"a"_s;
    }

    void arrowKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, to);

        item(from)->forceActiveFocus();
        // Confirms that the focus was really taken; only then does the comparison after the key
        // say something about the arrow.
        QCOMPARE(focusedName(), from);
        // item() above has already made the layout, so the pointer is set here even when this is
        // the first test to use it.
        sendKey(_layout.get(), key, Qt::NoModifier, autoRepeat);
        QCOMPARE(focusedName(), to);
    }

    void activation_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("activated"); // empty: nothing

        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("button, Return") << u"a"_s << int(Qt::Key_Return) << none << u"a"_s;
        // The keypad's key comes with the keypad modifier, which must not count as a held
        // modifier; Ctrl in the last row does.
        QTest::newRow("button, keypad Enter") << u"b"_s << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                              << u"b"_s;
        QTest::newRow("list tile, Select") << u"d"_s << int(Qt::Key_Select) << none << u"d"_s;
        QTest::newRow("TV focusable, Return") << u"tile"_s << int(Qt::Key_Return) << none << u"tile"_s;
        QTest::newRow("TV focusable, Select") << u"tile"_s << int(Qt::Key_Select) << none << u"tile"_s;
        // The innermost control wins: the button takes the key, and the tile around it must not
        // count one too. In the next row the focused item is no control, so the tile around it is
        // activated.
        QTest::newRow("button inside a TV focusable") << u"inner"_s << int(Qt::Key_Return) << none << u"inner"_s;
        QTest::newRow("item inside a TV focusable") << u"innerItem"_s << int(Qt::Key_Return) << none << u"tile"_s;
        QTest::newRow("nothing around the focus") << u"plain"_s << int(Qt::Key_Return) << none << QString();
        QTest::newRow("with Ctrl held") << u"a"_s << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                        << QString();
    }

    void activation()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, activated);

        item(focus)->forceActiveFocus();
        sendKey(_layout.get(), key, modifiers);
        // All counters are checked, so a key that activates two controls, or the wrong one, fails.
        // An empty `activated` matches no name, and 0 is then expected throughout.
        for (const QString &name : counted)
            QCOMPARE(item(name)->property("hits").toInt(), name == activated ? 1 : 0);
        // Activating a control must leave the focus where it was.
        QCOMPARE(focusedName(), focus);
    }

    // `passedOn` counts the key presses that reach the row around the tile, that is, those the
    // tile did not take. The row counts them and lets them go on.
    void focusableKeys_data()
    {
        QTest::addColumn<int>("key"); // 0: a tap
        QTest::addColumn<int>("selects");
        QTest::addColumn<int>("passedOn");

        QTest::newRow("Return") << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 1 << 0;
        QTest::newRow("Select") << int(Qt::Key_Select) << 1 << 0;
        // Space does not activate a TV focusable; like the arrow below, it goes on to the row
        // around the tile.
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << 1;
        QTest::newRow("tap") << 0 << 1 << 0;
    }

    void focusableKeys()
    {
        QFETCH(int, key);
        QFETCH(int, selects);
        QFETCH(int, passedOn);

        QQuickItem *tile = item(u"tile"_s);
        tile->forceActiveFocus();
        if (key == 0) {
            // Ten pixels in from the far corner of the 100 x 60 tile is (90, 50), clear of the
            // inner button (x 10 to 40) and the inner item (x 50 to 80), which both end at y 40.
            // In the scene this is (540, 250).
            const QPointF spot = tile->mapToScene({tile->width() - 10, tile->height() - 10});
            QTest::mouseClick(_layout.get(), Qt::LeftButton, {}, spot.toPoint());
        } else {
            sendKey(_layout.get(), key);
        }
        QCOMPARE(tile->property("hits").toInt(), selects);
        // A release is sent as well, but the row counts presses only, so a key passed on gives 1.
        QCOMPARE(item(u"tileRow"_s)->property("passed").toInt(), passedOn);
    }

    void focusableGrowsWhileFocused()
    {
        // A window of its own, gone at the end of the test; the shared layout has no tile with
        // autofocus.
        auto window = createWindow(autofocusLayout);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QQuickItem *first = find(window->contentItem(), u"first"_s);
        QQuickItem *second = find(window->contentItem(), u"second"_s);

        QVERIFY(second->hasActiveFocus()); // autofocus
        // The growth may take a moment, so it is waited for; the tile that has not had the focus
        // is at 1.0 without waiting.
        QTRY_COMPARE(second->scale(), 1.05);
        QCOMPARE(first->scale(), 1.0);

        first->forceActiveFocus();
        QTRY_COMPARE(first->scale(), 1.05);
        // Losing the focus has to undo the growth, so at rest one tile is enlarged and not both.
        QTRY_COMPARE(second->scale(), 1.0);
    }

};

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    // As the application sets it, before any Controls are loaded.
    QQuickStyle::setStyle(u"Material"_s);
    // Made after the application object, because the test holds QML engines as members and an
    // engine needs an application to exist. It is destroyed before the application for the same
    // reason.
    TestTVFocus test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tv_focus.moc"
