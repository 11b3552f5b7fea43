#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A text style: the font and the colour to draw it in.
struct VelmoTextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(velmoTextStyle)
    Q_PROPERTY(QFont font MEMBER font FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight FINAL)

public:
    bool operator==(const VelmoTextStyle &) const = default;

    QFont font;
    QColor color;
    qreal lineHeight = 1.0; // proportional, for Text.lineHeight
};

// A left-to-right linear gradient.
struct VelmoGradient
{
    Q_GADGET
    QML_VALUE_TYPE(velmoGradient)
    Q_PROPERTY(QColor start MEMBER start FINAL)
    Q_PROPERTY(QColor end MEMBER end FINAL)

public:
    bool operator==(const VelmoGradient &) const = default;

    QColor start;
    QColor end;
};

// How a card or button is painted: rounded body, outline, drop shadow and, for buttons, a
// gradient fill in place of the plain one.
struct VelmoDecoration
{
    Q_GADGET
    QML_VALUE_TYPE(velmoDecoration)
    Q_PROPERTY(qreal radius MEMBER radius FINAL)
    Q_PROPERTY(QColor fill MEMBER fill FINAL)
    Q_PROPERTY(QColor border MEMBER border FINAL)
    Q_PROPERTY(bool hasShadow READ hasShadow FINAL)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor FINAL)
    Q_PROPERTY(QPointF shadowOffset MEMBER shadowOffset FINAL)
    Q_PROPERTY(qreal shadowBlur MEMBER shadowBlur FINAL)
    Q_PROPERTY(bool hasGradient MEMBER hasGradient FINAL)
    Q_PROPERTY(VelmoGradient gradient MEMBER gradient FINAL)

public:
    bool operator==(const VelmoDecoration &) const = default;
    [[nodiscard]] bool hasShadow() const { return shadowColor.alpha() > 0; }

    qreal radius = 0;
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    QColor shadowColor = Qt::transparent;
    QPointF shadowOffset;
    qreal shadowBlur = 0;
    bool hasGradient = false;
    VelmoGradient gradient;
};

// The text styles and card decorations that several screens share. Text is set in the
// application font (Work Sans when embedded, the system sans-serif otherwise).
class VelmoStyles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The application's type scale, the same in the light and the dark theme.
    Q_PROPERTY(VelmoTextStyle headlineMedium READ headlineMedium CONSTANT FINAL)
    Q_PROPERTY(VelmoTextStyle headlineSmall READ headlineSmall CONSTANT FINAL)
    Q_PROPERTY(VelmoTextStyle titleLarge READ titleLarge CONSTANT FINAL)
    Q_PROPERTY(VelmoTextStyle titleSmall READ titleSmall CONSTANT FINAL)
    Q_PROPERTY(VelmoTextStyle bodyLarge READ bodyLarge CONSTANT FINAL)
    Q_PROPERTY(VelmoTextStyle bodyMedium READ bodyMedium CONSTANT FINAL)
    Q_PROPERTY(VelmoTextStyle bodySmall READ bodySmall CONSTANT FINAL)

public:
    explicit VelmoStyles(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static VelmoTextStyle sectionTitle(int fontSize = 18, bool isLight = false);
    // color: a colour (or colour name) that replaces the theme's; anything else keeps it.
    Q_INVOKABLE static VelmoTextStyle bodyText(const QVariant &color = {}, bool isLight = false);
    Q_INVOKABLE static VelmoDecoration glassCard(bool highlight = false, bool isLight = false);
    Q_INVOKABLE static VelmoDecoration subtleOutlineCard(bool isLight = false);
    Q_INVOKABLE static VelmoDecoration pillButton(bool enabled = true);
    Q_INVOKABLE static VelmoGradient accentGradient(qreal opacity = 1);

    [[nodiscard]] static VelmoTextStyle headlineMedium();
    [[nodiscard]] static VelmoTextStyle headlineSmall();
    [[nodiscard]] static VelmoTextStyle titleLarge();
    [[nodiscard]] static VelmoTextStyle titleSmall();
    [[nodiscard]] static VelmoTextStyle bodyLarge();
    [[nodiscard]] static VelmoTextStyle bodyMedium();
    [[nodiscard]] static VelmoTextStyle bodySmall();
};
