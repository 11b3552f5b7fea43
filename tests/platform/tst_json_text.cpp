// Stored records' JSON text: every string comes out exactly as Qt's JSON writer writes it (what
// older versions stored), for every code unit and for surrogate pairs; a lone half of a pair,
// which UTF-8 cannot hold, becomes U+FFFD. And the text form of each kind of JSON value.

#include "platform/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

QString writtenByQt(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

// A text, or an invalid variant for none: a table column for optional texts.
QVariant variantOf(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

class TestJsonText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stringsAreWrittenAsQtWritesThem()
    {
        for (char16_t unit = 0;; ++unit) {
            if (QChar::isSurrogate(unit)) {
                unit = 0xdfff; // the halves of pairs: below
                continue;
            }
            const QString text = QStringLiteral("a") + QChar(unit) + QStringLiteral("b");
            if (JsonText::quoted(text) != writtenByQt(text))
                QFAIL(qPrintable(QStringLiteral("U+%1 is written differently").arg(int(unit), 4, 16, QLatin1Char('0'))));
            if (unit == 0xffff)
                break;
        }
        const QString pair = QStringLiteral("x\U0001F600y\u00e9\"\\\n");
        QCOMPARE(JsonText::quoted(pair), writtenByQt(pair));
        const QString reversed = QString(QChar(0xdc00)) + QChar(0xd800);
        QCOMPARE(JsonText::quoted(reversed), QStringLiteral("\"\ufffd\ufffd\""));
        QCOMPARE(JsonText::quoted(QString()), QStringLiteral("\"\""));
    }

    void textForm_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("text"); // invalid: none
        QTest::newRow("a string as it is") << QJsonValue(QStringLiteral(" 7.50 ")) << QVariant(QStringLiteral(" 7.50 "));
        QTest::newRow("an empty string") << QJsonValue(QString()) << QVariant(QString());
        QTest::newRow("a whole number") << QJsonValue(123) << QVariant(QStringLiteral("123"));
        QTest::newRow("a whole number written 7.0") << QJsonDocument::fromJson("[7.0]").array().at(0)
                                                   << QVariant(QStringLiteral("7"));
        QTest::newRow("a negative whole number") << QJsonValue(-42) << QVariant(QStringLiteral("-42"));
        QTest::newRow("2^53") << QJsonValue(std::pow(2.0, 53)) << QVariant(QStringLiteral("9007199254740992"));
        QTest::newRow("beyond 2^53") << QJsonValue(1e21) << QVariant(QStringLiteral("1e+21"));
        QTest::newRow("a fraction") << QJsonValue(7.5) << QVariant(QStringLiteral("7.5"));
        QTest::newRow("the shortest form") << QJsonValue(0.1 + 0.2) << QVariant(QStringLiteral("0.30000000000000004"));
        QTest::newRow("true") << QJsonValue(true) << QVariant(QStringLiteral("true"));
        QTest::newRow("false") << QJsonValue(false) << QVariant(QStringLiteral("false"));
        QTest::newRow("null") << QJsonValue() << QVariant();
        QTest::newRow("absent") << QJsonObject().value(QStringLiteral("x")) << QVariant();
        QTest::newRow("an array") << QJsonValue(QJsonArray{1}) << QVariant();
        QTest::newRow("an object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << QVariant();
    }
    void textForm()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, text);
        QCOMPARE(variantOf(JsonText::textForm(value)), text);
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "tst_json_text.moc"
