// Stored records' JSON text: every string comes out exactly as Qt's JSON writer writes it (what
// older versions stored), for every code unit and for surrogate pairs; a lone half of a pair,
// which UTF-8 cannot hold, becomes U+FFFD.

#include "platform/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QString writtenByQt(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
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
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "tst_json_text.moc"
