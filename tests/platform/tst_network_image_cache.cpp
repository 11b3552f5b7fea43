// Pictures loaded by the interface come from the one disk cache once they have been loaded: in
// the same run and in the next one, without asking the server again.

#include "network_image_cache.h"
#include "tests/support/canned_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestNetworkImageCache : public QObject
{
    Q_OBJECT

private:
    static QByteArray png()
    {
        QImage image(8, 12, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Loads `address` into an Image of a new engine (a new run) over the cache in `directory`;
    // the image's status at the end.
    static int loadInNewEngine(const QString &directory, const QString &address)
    {
        NetworkImageCache cache(directory);
        QQmlEngine engine;
        engine.setNetworkAccessManagerFactory(&cache);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
        std::unique_ptr<QObject> image(component.createWithInitialProperties({{u"source"_s, QUrl(address)}}));
        if (!image)
            return -1;
        const auto finished = [&] {
            const int status = image->property("status").toInt();
            return status == 1 /* Ready */ || status == 3 /* Error */;
        };
        if (!QTest::qWaitFor(finished, 10'000))
            return -1;
        return image->property("status").toInt();
    }

    static qsizetype requestsFor(const CannedHttpServer &server, const QByteArray &target)
    {
        return std::count_if(server.requests.begin(), server.requests.end(),
                             [&](const CannedHttpServer::Request &request) { return request.target() == target; });
    }

private Q_SLOTS:
    void aPictureLoadedOnceIsNotAskedForAgain()
    {
        QTemporaryDir directory;
        CannedHttpServer server;
        // As servers of pictures often answer: nothing said about caching.
        server.answerWith(200, {{"Content-Type", "image/png"}}, png());

        const QString poster = server.base() + u"/posters/101.png"_s;
        QCOMPARE(loadInNewEngine(directory.path(), poster), 1);
        QCOMPARE(requestsFor(server, "/posters/101.png"), 1);

        // Again, as the next run would: from the cache.
        QCOMPARE(loadInNewEngine(directory.path(), poster), 1);
        QCOMPARE(requestsFor(server, "/posters/101.png"), 1);

        // Another picture is fetched.
        QCOMPARE(loadInNewEngine(directory.path(), server.base() + u"/posters/102.png"_s), 1);
        QCOMPARE(requestsFor(server, "/posters/102.png"), 1);
    }

    void aFailedPictureIsAskedForAgain()
    {
        QTemporaryDir directory;
        CannedHttpServer server;
        server.answerWith(503, {{"Content-Type", "text/plain"}}, "busy");
        const QString poster = server.base() + u"/posters/103.png"_s;
        QCOMPARE(loadInNewEngine(directory.path(), poster), 3);

        server.answerWith(200, {{"Content-Type", "image/png"}}, png());
        QCOMPARE(loadInNewEngine(directory.path(), poster), 1);
        QCOMPARE(requestsFor(server, "/posters/103.png"), 2);
    }
};

QTEST_MAIN(TestNetworkImageCache)
#include "tst_network_image_cache.moc"
