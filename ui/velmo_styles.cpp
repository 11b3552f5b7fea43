/*
 * Builds text styles, gradients and card decorations as plain values, worked out afresh on a call
 * from one shared palette. Fonts go through textFont and shadows through shadowed, so the family
 * and the shadow's black base are set in one place. No state is kept between calls, but the
 * application font must be set before QML reads the type scale: those properties are CONSTANT, so
 * bindings do not follow a later change.
 */
#include "velmo_styles.h"

#include <QGuiApplication>

namespace {

// Works on its own copy, so the palette constants stay opaque. The opacity replaces the colour's
// alpha and is not multiplied with it.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

const QColor white(0xFF, 0xFF, 0xFF);
const QColor black(0x00, 0x00, 0x00);
const QColor ink(0x17, 0x26, 0x2A);
const QColor slate(0x4A, 0x65, 0x72);
const QColor deepSlate(0x25, 0x38, 0x40);
const QColor lightSurface(0xF0, 0xF2, 0xF5);
const QColor nightSurface(0x15, 0x1C, 0x2A);
const QColor accentStart(0x0D, 0x6E, 0xFD);
const QColor accentEnd(0x1F, 0x51, 0xFF);

QFont textFont(int pixelSize, QFont::Weight weight, qreal letterSpacing)
{
    QFont font(QGuiApplication::font().family());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// The opacity also decides whether a shadow is drawn, since hasShadow() looks at the alpha of
// shadowColor.
VelmoDecoration shadowed(VelmoDecoration decoration, qreal opacity, QPointF offset, qreal blur)
{
    decoration.shadowColor = withOpacity(black, opacity);
    decoration.shadowOffset = offset;
    decoration.shadowBlur = blur;
    return decoration;
}

} // namespace

VelmoTextStyle VelmoStyles::sectionTitle(int fontSize, bool isLight)
{
    return {textFont(fontSize, QFont::Bold, 0.18), isLight ? ink : white};
}

VelmoTextStyle VelmoStyles::bodyText(const QVariant &color, bool isLight)
{
    // A string converts to QColor even when it names no colour, and the result is then invalid.
    // Hence both tests: canConvert() for the kind of value, isValid() below for its content.
    const QColor given = color.canConvert<QColor>() ? color.value<QColor>() : QColor();
    const QColor themed = isLight ? slate : withOpacity(white, 0.7);
    return {textFont(14, QFont::Normal, 0.2), given.isValid() ? given : themed};
}

VelmoDecoration VelmoStyles::glassCard(bool highlight, bool isLight)
{
    VelmoDecoration card;
    card.radius = 24;
    if (isLight) {
        card.fill = highlight ? white : lightSurface;
        card.border = withOpacity(black, 0.05);
        return shadowed(card, 0.08, {0, 8}, 16);
    }
    card.fill = withOpacity(nightSurface, highlight ? 0.9 : 0.7);
    card.border = withOpacity(white, 0.05);
    return shadowed(card, 0.25, {0, 18}, 24);
}

VelmoDecoration VelmoStyles::subtleOutlineCard(bool isLight)
{
    VelmoDecoration card;
    card.radius = 20;
    if (isLight) {
        card.fill = white;
        card.border = withOpacity(black, 0.06);
        return shadowed(card, 0.05, {0, 4}, 8);
    }
    card.fill = nightSurface;
    card.border = withOpacity(white, 0.06);
    // Returned without shadowed(): shadowColor stays transparent, so hasShadow() is false in the
    // dark theme.
    return card;
}

VelmoDecoration VelmoStyles::pillButton(bool enabled)
{
    VelmoDecoration pill;
    pill.radius = 999;
    if (!enabled) {
        // A solid mid grey that its white label stands out on (about 4:1) on light and dark
        // surfaces alike: a faded accent behind white text reads as nothing on a light card.
        pill.fill = QColor(0x80, 0x80, 0x8F);
        return pill;
    }
    // fill stays transparent here, so a view has to check hasGradient before it paints the body.
    pill.hasGradient = true;
    pill.gradient = accentGradient();
    return pill;
}

VelmoGradient VelmoStyles::accentGradient(qreal opacity)
{
    return {withOpacity(accentStart, opacity), withOpacity(accentEnd, opacity)};
}

VelmoTextStyle VelmoStyles::headlineMedium()
{
    // The third value is the line height, tightened to 0.9; the styles that leave it out get 1.0.
    return {textFont(36, QFont::Bold, 0.4), ink, 0.9};
}

VelmoTextStyle VelmoStyles::headlineSmall()
{
    return {textFont(24, QFont::Bold, 0.27), ink};
}

VelmoTextStyle VelmoStyles::titleLarge()
{
    return {textFont(16, QFont::Bold, 0.18), ink};
}

VelmoTextStyle VelmoStyles::titleSmall()
{
    return {textFont(14, QFont::Normal, -0.04), deepSlate};
}

VelmoTextStyle VelmoStyles::bodyLarge()
{
    return {textFont(16, QFont::Normal, -0.05), deepSlate};
}

VelmoTextStyle VelmoStyles::bodyMedium()
{
    return {textFont(14, QFont::Normal, 0.2), deepSlate};
}

VelmoTextStyle VelmoStyles::bodySmall()
{
    return {textFont(12, QFont::Normal, 0.2), slate};
}
