// A portal password in the clear nowhere: the test adds a playlist by user name and password on
// the home screen, opens it, plays a film from it and leaves the player, all on the services of
// the application, then searches everything the program wrote for the password: every log line
// (debug included), the data folder, the temporary files and the keyring's folder (which keeps
// it encrypted).

#include "app_services.h"
#include "velmo_home_screen.h"
#include "velmo_mova_player_screen.h"
#include "velmo_playlist_screen.h"
#include "playlist_rows_model.h"
#include "tests/support/demo_portal_process.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

const QString user = u"demo"_s;
const QString password = u"demo-password"_s; // the demo portal's portal user

QByteArray &loggedText()
{
    static QByteArray text;
    return text;
}

QtMessageHandler defaultHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    loggedText() += message.toUtf8() + '\n';
    defaultHandler(type, context, message);
}

// Files under `root` that hold `secret` in any of the forms it may be written in, with the form.
QStringList filesHolding(const QString &root, const QString &secret)
{
    const QList<QByteArray> forms{secret.toUtf8(), QUrl::toPercentEncoding(secret), secret.toUtf8().toBase64()};
    QStringList found;
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        for (const QByteArray &form : forms) {
            if (content.contains(form))
                found << file.fileName() + u" ("_s + QString::fromUtf8(form) + u')';
        }
    }
    return found;
}

} // namespace

class TestNoSecretInClear : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;
    QTemporaryDir _scratch; // the program's temporary folder, and its data folder inside it

private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        QVERIFY2(_portal.start(u"velmo-tst-no-secret-portal"_s, &error), qPrintable(error));
        for (auto it = _portal.environment().cbegin(); it != _portal.environment().cend(); ++it)
            qputenv(it.key().toUtf8().constData(), it.value().toUtf8());
        qputenv("TMPDIR", _scratch.path().toUtf8());
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);
        defaultHandler = qInstallMessageHandler(keepMessage);
    }

    void cleanupTestCase() { qInstallMessageHandler(defaultHandler); }

    void aPortalPasswordIsWrittenNowhere()
    {
        const QString dataDir = _scratch.filePath(u"data"_s);
        {
            AppServices::Options options = AppServices::Options::fromEnvironment();
            options.dataDir = dataDir;
            options.credentialScope = dataDir;
            options.mpvOptions = {{"ao", "null"}, {"ytdl", "no"}};
            AppServices services(options);

            VelmoHomeScreen home;
            home.setServices(services.browse());
            home.open();
            QSignalSpy openPlaylist(&home, &VelmoHomeScreen::openPlaylistRequested);
            home._toggleAddPlaylistCard();
            home.setUrlText(user + u'/' + password);
            home._handlePlaylistFlowNext();
            home._handlePlaylistFlowNext();
            QVERIFY(openPlaylist.wait(20000));

            VelmoPlaylistScreen playlist;
            playlist.setServices(services.browse());
            playlist.open(openPlaylist.at(0).at(0).toString());
            QTRY_VERIFY_WITH_TIMEOUT(!playlist.loading(), 20000);
            QCOMPARE(playlist.errorText(), QString());
            playlist._onGroupSelected(u"Movies"_s);
            QSignalSpy play(&playlist, &VelmoPlaylistScreen::playRequested);
            for (int row = 0; row < playlist.rows()->rowCount() && play.isEmpty(); ++row)
                playlist.activateRow(row);
            QCOMPARE(play.size(), 1);

            VelmoMovaPlayerScreen player;
            player.setServices(services.playback());
            player.setTitle(play.at(0).at(0).toString());
            player.setUrl(play.at(0).at(2).toString());
            player.start(nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(player.engine() && player.engine()->isPlaying() && player.engine()->position() > 2,
                                     30000);
            player.leave();
            QVERIFY(!services.history().items().isEmpty()); // the film is in the history now
        }

        QVERIFY(loggedText().contains(user.toUtf8())); // the log was captured
        QVERIFY2(!loggedText().contains(password.toUtf8()), "the password is in the log");
        QVERIFY(QFileInfo(dataDir + u"/preferences.json"_s).isFile());
        const QStringList inScratch = filesHolding(_scratch.path(), password);
        QVERIFY2(inScratch.isEmpty(), qPrintable(inScratch.join(u", "_s)));
        const QString keyrings = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/keyrings"_s;
        QVERIFY(QDir(keyrings).exists()); // the password went to the keyring
        const QStringList inKeyring = filesHolding(keyrings, password);
        QVERIFY2(inKeyring.isEmpty(), qPrintable(inKeyring.join(u", "_s)));
    }
};

QTEST_MAIN(TestNoSecretInClear)
#include "tst_no_secret_in_clear.moc"
