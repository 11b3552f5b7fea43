// A poster card as the catalog's rows and grids show it, offscreen: the placeholder it shows for a
// title without a picture and for a picture that does not load, the rating badge only with a
// rating, and the caption in every case.

#include "tests/support/quick_items.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::find;

// Each data row builds a fresh card from inline QML, sets its caption, picture address and rating
// from outside, waits until the picture is no longer loading, and then reads the child items by
// object name. The engine and the folder with the one real picture are shared by the rows and set
// up once. The picture and the placeholder are expected to exclude each other, while the badge
// depends on the rating alone.
class TestCatalogPosterCardView : public QObject
{
    Q_OBJECT

    QQmlEngine _engine;
    QTemporaryDir _pictures;

private Q_SLOTS:
    void initTestCase()
    {
        // The inline QML imports its module by name, so the engine needs this path before the
        // first component is created.
        _engine.addImportPath(u"qrc:/qt/qml"_s);
        QImage poster(200, 300, QImage::Format_RGB32);
        poster.fill(Qt::darkCyan);
        QVERIFY(poster.save(_pictures.filePath(u"poster.png"_s)));
    }

    // `placeholder` empty: the picture shows.
    void showsWhatItHas_data()
    {
        QTest::addColumn<QString>("posterUrl");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("placeholder");
        const QString picture = QUrl::fromLocalFile(_pictures.filePath(u"poster.png"_s)).toString();
        // Nothing writes this file, so the address is well formed but loading it must fail.
        const QString missing = QUrl::fromLocalFile(_pictures.filePath(u"missing.png"_s)).toString();
        QTest::newRow("a picture and a rating") << picture << u"7.3"_s << QString();
        QTest::newRow("a picture without a rating") << picture << QString() << QString();
        QTest::newRow("no picture") << QString() << u"6.0"_s << u"movie"_s;
        QTest::newRow("no picture and no rating") << QString() << QString() << u"movie"_s;
        QTest::newRow("a picture that does not load") << missing << QString() << u"broken_image"_s;
    }
    void showsWhatItHas()
    {
        QFETCH(QString, posterUrl);
        QFETCH(QString, rating);
        QFETCH(QString, placeholder);
        QQmlComponent component(&_engine);
        component.setData("import Velmo.Catalog\nCatalogPosterCard { cardWidth: 120 }", QUrl());
        // Declared after the component, so the card is destroyed before the component and the
        // engine.
        std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(card, qPrintable(component.errorString()));
        card->setProperty("caption", u"Demo Voyage (2024)"_s);
        card->setProperty("posterUrl", posterUrl);
        card->setProperty("rating", rating);

        // The height follows from the width at 2:3, here 120 * 1.5 = 180, even before a picture
        // has loaded.
        QCOMPARE(card->height(), 180.0);
        QQuickItem *picture = find(card.get(), u"posterPicture"_s);
        QTRY_VERIFY(picture->property("status").toInt() != 2); // no longer loading
        QQuickItem *placeholderIcon = find(card.get(), u"posterPlaceholder"_s);
        QCOMPARE(placeholderIcon->isVisible(), !placeholder.isEmpty());
        QCOMPARE(picture->isVisible(), placeholder.isEmpty());
        // The icon's name matters only while it shows; with a picture in place its text is left
        // unchecked.
        if (!placeholder.isEmpty())
            QCOMPARE(placeholderIcon->property("text").toString(), placeholder);
        QQuickItem *badge = find(card.get(), u"ratingBadge"_s);
        QCOMPARE(badge->isVisible(), !rating.isEmpty());
        QCOMPARE(find(card.get(), u"posterCaption"_s)->property("text").toString(), u"Demo Voyage (2024)"_s);
    }
};

QTEST_MAIN(TestCatalogPosterCardView)
#include "tst_catalog_poster_card_view.moc"
