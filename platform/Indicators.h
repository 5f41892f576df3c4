// Large-digit numbers and blinking lamps.
#pragma once

#include <QLCDNumber>
#include <QTimer>
#include <QWidget>

#include "platform/Controls.h"

// A number shown in large seven-segment digits.
class TDigitReadout : public TWinControl<QLCDNumber>
{
public:
    TDigitReadout(QWidget* parent, const char* name, int digits = 2);
    int Value() const { return m_value; }
    void SetValue(int value);
    // A value is drawn with zeros in front up to the digit count.
    void SetLeadingZero(bool leadingZero);
    // The text drawn.
    QString Text() const { return m_text; }
    // Any text of digits, point, minus and blanks.
    void SetText(const QString& text);

private:
    int m_value = 0;
    bool m_leadingZero = false;
    QString m_text;
};

// A label drawn as large shadowed digits. A text wider or taller than the label is
// drawn smaller, so every digit stays in view.
class TVrLabel : public TClickable<QLabel>
{
public:
    TVrLabel(QWidget* parent, const char* name, int pixelSize, TColor color);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitText();
    int m_pixelSize;
};

// A round lamp in one colour; it can blink between its colour and dark.
class TBlinkLamp : public TWinControl<QWidget>
{
public:
    TBlinkLamp(QWidget* parent, const char* name);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool Blinking() const { return m_timer.isActive(); }
    void SetBlinking(bool blinking);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clGray;
    bool m_dark = false;
    QTimer m_timer;
};
