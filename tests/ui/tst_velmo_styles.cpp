// The shared text styles and card decorations in both themes, as C++ returns them and as QML
// reads them from the singleton.

#include "app_fonts.h"
#include "velmo_styles.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Colours are compared as RGB plus opacity: opacities such as 5 % have no exact 8-bit alpha.
struct Rgba
{
    // Six-digit literals such as 0x17262A leave the alpha byte at zero. That does no harm, because
    // QColor built from a QRgb ignores alpha and is opaque.
    QRgb rgb;
    qreal opacity;
};

// QCOMPARE and QVERIFY2 return from the function they stand in, so a mismatch ends only this
// helper. The calling test is marked as failed but carries on with its next line.
void compareColour(const QColor &actual, Rgba expected)
{
    // Going through rgb() drops the alpha, so both names have the form #rrggbb and a failure
    // prints readable colours.
    QCOMPARE(QColor(actual.rgb()).name(), QColor(expected.rgb).name());
    // Rounding to 8 bits is off by at most half a step, 1/510 or about 0.002, which passes.
    // Opacity 0.05 becomes 13/255 = 0.051, for example. A whole step of 1/255, about 0.0039,
    // fails.
    QVERIFY2(qAbs(actual.alphaF() - expected.opacity) < 0.003,
             qPrintable(u"opacity %1, expected %2"_s.arg(actual.alphaF()).arg(expected.opacity)));
}

} // namespace

// Lets Rgba serve as a test data column. The macro specialises a Qt template, so it has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rgba)

class TestVelmoStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots, so the application font they compare with is
    // read after install().
    void initTestCase() { AppFonts::install(); }

    // Each row runs textStyles() once. The values must follow the order and the exact types of the
    // columns.
    void textStyles_data()
    {
        QTest::addColumn<VelmoTextStyle>("style");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("letterSpacing");
        QTest::addColumn<Rgba>("colour");

        const Rgba white{0xFFFFFF, 1};
        QTest::newRow("section title, dark") << VelmoStyles::sectionTitle() << 18 << 700 << 0.18 << white;
        QTest::newRow("section title, light") << VelmoStyles::sectionTitle(18, true) << 18 << 700 << 0.18
                                              << Rgba{0x17262A, 1};
        QTest::newRow("section title, own size") << VelmoStyles::sectionTitle(24, true) << 24 << 700 << 0.18
                                                 << Rgba{0x17262A, 1};
        QTest::newRow("body, dark") << VelmoStyles::bodyText() << 14 << 400 << 0.2 << Rgba{0xFFFFFF, 0.7};
        // The empty first argument gives no colour of its own, so the light theme's colour
        // applies.
        QTest::newRow("body, light") << VelmoStyles::bodyText({}, true) << 14 << 400 << 0.2 << Rgba{0x4A6572, 1};
        QTest::newRow("body, given colour wins in light")
            << VelmoStyles::bodyText(QColor(0xFF, 0x00, 0x00), true) << 14 << 400 << 0.2 << Rgba{0xFF0000, 1};
        QTest::newRow("headline medium") << VelmoStyles::headlineMedium() << 36 << 700 << 0.4 << Rgba{0x17262A, 1};
        QTest::newRow("headline small") << VelmoStyles::headlineSmall() << 24 << 700 << 0.27 << Rgba{0x17262A, 1};
        QTest::newRow("title large") << VelmoStyles::titleLarge() << 16 << 700 << 0.18 << Rgba{0x17262A, 1};
        // Negative spacing draws the letters closer together than the font's own advance.
        QTest::newRow("title small") << VelmoStyles::titleSmall() << 14 << 400 << -0.04 << Rgba{0x253840, 1};
        QTest::newRow("body large") << VelmoStyles::bodyLarge() << 16 << 400 << -0.05 << Rgba{0x253840, 1};
        QTest::newRow("body medium") << VelmoStyles::bodyMedium() << 14 << 400 << 0.2 << Rgba{0x253840, 1};
        QTest::newRow("body small") << VelmoStyles::bodySmall() << 12 << 400 << 0.2 << Rgba{0x4A6572, 1};
        // Here the colour arrives as a string, the form in which QML passes a colour name, and has
        // to be parsed into green.
        QTest::newRow("body, colour name from QML")
            << VelmoStyles::bodyText(u"#00ff00"_s, false) << 14 << 400 << 0.2 << Rgba{0x00FF00, 1};
    }

    void textStyles()
    {
        // QFETCH looks a column up by name, so these variables must be spelled like the
        // addColumn() strings.
        QFETCH(VelmoTextStyle, style);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(qreal, letterSpacing);
        QFETCH(Rgba, colour);

        // Comparing with the application font keeps this check valid whichever family is in use.
        QCOMPARE(style.font.family(), QGuiApplication::font().family());
        QCOMPARE(style.font.pixelSize(), pixelSize);
        QCOMPARE(int(style.font.weight()), weight);
        // The spacing type decides the unit: with percentage spacing the same number would not
        // mean pixels.
        QCOMPARE(style.font.letterSpacingType(), QFont::AbsoluteSpacing);
        // QFont keeps spacing in 1/64 px steps.
        QVERIFY2(qAbs(style.font.letterSpacing() - letterSpacing) <= 1.0 / 64,
                 qPrintable(QString::number(style.font.letterSpacing())));
        compareColour(style.color, colour);
    }

    // Line height is not a column of textStyles(), so it has its own check.
    void onlyTheLargestHeadlineTightensItsLines()
    {
        QCOMPARE(VelmoStyles::headlineMedium().lineHeight, 0.9);
        QCOMPARE(VelmoStyles::headlineSmall().lineHeight, 1.0);
    }

    void textIsSetInWorkSansWhenEmbedded()
    {
        // With another application font the test is reported as skipped, not failed.
        if (QGuiApplication::font().family() != u"Work Sans"_s)
            QSKIP("Work Sans is not embedded in this build");
        QCOMPARE(VelmoStyles::bodyText().font.family(), u"Work Sans"_s);
    }

    void decorations_data()
    {
        QTest::addColumn<VelmoDecoration>("decoration");
        // Values for qreal columns are written as 24.0 or 0.0, since a plain 24 would be an int
        // and not match the column type.
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<Rgba>("fill");
        QTest::addColumn<Rgba>("border");
        QTest::addColumn<Rgba>("shadow");
        QTest::addColumn<QPointF>("shadowOffset");
        QTest::addColumn<qreal>("shadowBlur");

        // Opacity 0 stands for an absent colour. In the shadow column it also tells decorations()
        // to expect hasShadow() to be false.
        const Rgba none{0x000000, 0};
        QTest::newRow("glass, light") << VelmoStyles::glassCard(false, true) << 24.0 << Rgba{0xF0F2F5, 1}
                                      << Rgba{0x000000, 0.05} << Rgba{0x000000, 0.08} << QPointF(0, 8) << 16.0;
        // In the light theme the highlight changes the fill colour and leaves border and shadow
        // alone.
        QTest::newRow("glass, light, highlighted") << VelmoStyles::glassCard(true, true) << 24.0 << Rgba{0xFFFFFF, 1}
                                                   << Rgba{0x000000, 0.05} << Rgba{0x000000, 0.08} << QPointF(0, 8)
                                                   << 16.0;
        QTest::newRow("glass, dark") << VelmoStyles::glassCard() << 24.0 << Rgba{0x151C2A, 0.7}
                                     << Rgba{0xFFFFFF, 0.05} << Rgba{0x000000, 0.25} << QPointF(0, 18) << 24.0;
        // In the dark theme the highlight keeps the fill colour and raises its opacity from 0.7 to
        // 0.9.
        QTest::newRow("glass, dark, highlighted") << VelmoStyles::glassCard(true) << 24.0 << Rgba{0x151C2A, 0.9}
                                                  << Rgba{0xFFFFFF, 0.05} << Rgba{0x000000, 0.25} << QPointF(0, 18)
                                                  << 24.0;
        QTest::newRow("outline, light") << VelmoStyles::subtleOutlineCard(true) << 20.0 << Rgba{0xFFFFFF, 1}
                                        << Rgba{0x000000, 0.06} << Rgba{0x000000, 0.05} << QPointF(0, 4) << 8.0;
        QTest::newRow("outline, dark") << VelmoStyles::subtleOutlineCard() << 20.0 << Rgba{0x151C2A, 1}
                                       << Rgba{0xFFFFFF, 0.06} << none << QPointF() << 0.0;
        // The style holds 999 whatever the button's size; the cap at half the height comes when it
        // is painted. The fill is transparent, and the gradient is checked by accentGradient().
        QTest::newRow("pill") << VelmoStyles::pillButton() << 999.0 << none << none << none << QPointF() << 0.0;
    }

    void decorations()
    {
        QFETCH(VelmoDecoration, decoration);
        QFETCH(qreal, radius);
        QFETCH(Rgba, fill);
        QFETCH(Rgba, border);
        QFETCH(Rgba, shadow);
        QFETCH(QPointF, shadowOffset);
        QFETCH(qreal, shadowBlur);

        QCOMPARE(decoration.radius, radius);
        compareColour(decoration.fill, fill);
        compareColour(decoration.border, border);
        QCOMPARE(decoration.hasShadow(), shadow.opacity > 0);
        // The shadow colour counts only when there is a shadow, but offset and blur are compared
        // either way and must be zero without one.
        if (decoration.hasShadow())
            compareColour(decoration.shadowColor, shadow);
        QCOMPARE(decoration.shadowOffset, shadowOffset);
        QCOMPARE(decoration.shadowBlur, shadowBlur);
    }

    void accentGradient_data()
    {
        QTest::addColumn<VelmoGradient>("gradient");
        QTest::addColumn<qreal>("opacity");

        QTest::newRow("default") << VelmoStyles::accentGradient() << 1.0;
        QTest::newRow("faded") << VelmoStyles::accentGradient(0.4) << 0.4;
        // The pill must carry the same gradient as accentGradient() at full opacity.
        QTest::newRow("pill button") << VelmoStyles::pillButton().gradient << 1.0;
    }

    void accentGradient()
    {
        QFETCH(VelmoGradient, gradient);
        QFETCH(qreal, opacity);
        // One opacity applies to both ends, so a faded gradient keeps its two colours.
        compareColour(gradient.start, {0x0D6EFD, opacity});
        compareColour(gradient.end, {0x1F51FF, opacity});
    }

    void qmlReadsTheSingleton()
    {
        QQmlEngine engine;
        // The engine searches this resource path for the Velmo.Ui module that the QML below
        // imports.
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        // Each result is stored in a typed property, so the test also covers the conversion of
        // nested values such as font.pixelSize and shadowOffset.y.
        component.setData("import QtQuick\nimport Velmo.Ui\nQtObject {\n"
                          "  readonly property color title: VelmoStyles.sectionTitle(20, true).color\n"
                          "  readonly property int titleSize: VelmoStyles.sectionTitle(20, true).font.pixelSize\n"
                          "  readonly property color body: VelmoStyles.bodyText(\"red\").color\n"
                          "  readonly property real glassRadius: VelmoStyles.glassCard(true, false).radius\n"
                          "  readonly property real shadowY: VelmoStyles.glassCard(true, false).shadowOffset.y\n"
                          "  readonly property bool pillGradient: VelmoStyles.pillButton().hasGradient\n"
                          "  readonly property color accentEnd: VelmoStyles.accentGradient(0.5).end\n"
                          "}",
                          QUrl());
        // The caller owns what create() returns. Being declared last, the object is destroyed
        // before its component and engine.
        std::unique_ptr<QObject> object(component.create());
        // A QML error gives a null object, and the component's error text then explains the
        // failure.
        QVERIFY2(object, qPrintable(component.errorString()));
        compareColour(object->property("title").value<QColor>(), {0x17262A, 1});
        QCOMPARE(object->property("titleSize").toInt(), 20);
        compareColour(object->property("body").value<QColor>(), {0xFF0000, 1});
        QCOMPARE(object->property("glassRadius").toReal(), 24.0);
        // glassCard(true, false) is highlighted and dark, so the offset is the dark theme's 18 and
        // not the light theme's 8.
        QCOMPARE(object->property("shadowY").toReal(), 18.0);
        QVERIFY(object->property("pillGradient").toBool());
        // Opacity 0.5 may come back as 128/255 = 0.502, still inside the tolerance of
        // compareColour().
        compareColour(object->property("accentEnd").value<QColor>(), {0x1F51FF, 0.5});
    }
};

// Supplies main() and creates the application object before the tests run, which
// QGuiApplication::font() relies on. The moc file is included below because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestVelmoStyles)
#include "tst_velmo_styles.moc"
