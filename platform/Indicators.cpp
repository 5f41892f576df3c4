// Large digits and lamps.
#include "platform/Indicators.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "platform/Clock.h"

// Shows numbers and lamps from stored state that each setter changes before asking for a redraw.
// The digit readout makes room for a long text by adding digits, while the shadowed label shrinks
// its font. The lamp's timer only flips a dark flag and requests a repaint, and painting combines
// that flag with the colour.
TDigitReadout::TDigitReadout(QWidget* parent, const char* name, int digits) : TWinControl<QLCDNumber>(parent)
{
    NameComponent(this, name);
    setDigitCount(digits);
    setSegmentStyle(QLCDNumber::Flat);
    SetValue(0);
}

// The digit count grows for a longer text and is not reduced here. With two digits and leading
// zeros on, 7 shows as 07; once 123 has widened the readout, 7 shows as 007. Negative values stay
// unpadded, as zeros would land before the minus sign.
void TDigitReadout::SetValue(int value)
{
    m_value = value;
    m_text = QString::number(value);
    if (m_text.size() > digitCount())
        setDigitCount(m_text.size());
    if (m_leadingZero && value >= 0)
        m_text = m_text.rightJustified(digitCount(), QLatin1Char('0'));
    display(m_text);
}

// Goes back through SetValue with the stored number, so a text put up by SetText is replaced.
void TDigitReadout::SetLeadingZero(bool leadingZero)
{
    m_leadingZero = leadingZero;
    SetValue(m_value);
}

void TDigitReadout::SetText(const QString& text)
{
    m_text = text;
    if (text.size() > digitCount())
        setDigitCount(text.size());
    display(text);
}

TBlinkLamp::TBlinkLamp(QWidget* parent, const char* name) : TWinControl<QWidget>(parent)
{
    NameComponent(this, name);
    setMinimumSize(10, 10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        m_dark = !m_dark;
        update();
    });
}

void TBlinkLamp::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TBlinkLamp::SetBlinking(bool blinking)
{
    // A running timer is left alone, so repeated calls keep the rhythm. A zero interval would fire
    // on every pass of the event loop, hence at least 1 ms.
    if (blinking && !m_timer.isActive())
        m_timer.start(ScaledMs(500) > 0 ? ScaledMs(500) : 1);
    // Blinking may stop in a dark phase; clearing the flag brings the full colour back.
    if (!blinking) {
        m_timer.stop();
        m_dark = false;
    }
    update();
}

void TBlinkLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = ToQColor(m_color);
    if (m_dark)
        color = color.darker(300);
    int side = qMin(width(), height()) - 2;
    QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QRadialGradient light(lamp.center() - QPointF(side / 5.0, side / 5.0), side / 1.5);
    light.setColorAt(0, color.lighter(160));
    light.setColorAt(1, color);
    painter.setBrush(light);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(lamp);
}

TVrLabel::TVrLabel(QWidget* parent, const char* name, int pixelSize, TColor color)
    : TClickable<QLabel>(parent), m_pixelSize(pixelSize)
{
    NameComponent(this, name);
    QFont digits(QStringLiteral("Arial Narrow"));
    // Where the narrow face is missing a condensed one stands in.
    digits.setStretch(QFont::Condensed);
    digits.setBold(true);
    digits.setPixelSize(pixelSize);
    setFont(digits);
    SetFontColor(color);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(pixelSize >= 40 ? 6 : 3, pixelSize >= 40 ? 6 : 3);
    shadow->setBlurRadius(2);
    shadow->setColor(QColor(60, 60, 60));
    setGraphicsEffect(shadow);
}

void TVrLabel::SetCaption(const QString& caption)
{
    setText(caption);
    FitText();
}

void TVrLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    FitText();
}

// Each fit starts again from the full size, so digits grow back when the text shortens or the
// label widens. Size 48 drops pixel by pixel, to 16 at the least.
void TVrLabel::FitText()
{
    QFont digits = font();
    int size = m_pixelSize;
    digits.setPixelSize(size);
    const int room = width() - 8;
    // The face fontconfig serves for the narrow family may be taller than the one the label was
    // drawn for: the digits are sized from its own metrics to stay whole in both directions.
    const int rows = contentsRect().height();
    auto fits = [&] {
        const QFontMetrics metrics(digits);
        return metrics.horizontalAdvance(text()) <= room && metrics.height() <= rows;
    };
    while (size > m_pixelSize / 3 && !fits()) {
        --size;
        digits.setPixelSize(size);
    }
    setFont(digits);
}
