#pragma once
// The value formats of preset files, shared by every section writer and
// reader: truth values "True" and "False", decimal integers, real numbers with
// up to 12 significant digits in the shorter of plain and exponent form,
// input keys without braces, colours as #rrggbb or #aarrggbb, paths with
// native separators when written and "/" when read.
//
// Reading: a truth value is true when the text equals "True" in any case,
// false for any other non-empty text, and the default when missing or empty;
// an integer or real that is missing or does not parse (an integer also when
// it does not fit 32 bits, a real also when it is not finite) gives the
// default; a missing text gives the default text.
//
// Threads: pure functions; any thread.

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QXmlStreamAttributes>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QColor>

#include <cmath>

namespace tolv::preset {

inline QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

inline QString realText(double value)
{
    return QString::number(value, 'g', 12);
}

// A null key is written as an empty text.
inline QString keyText(const QUuid& key)
{
    return key.isNull() ? QString() : key.toString(QUuid::WithoutBraces);
}

// "#rrggbb", or "#aarrggbb" with `withAlpha`.
inline QString colourText(const QColor& colour, bool withAlpha)
{
    return colour.name(withAlpha ? QColor::HexArgb : QColor::HexRgb);
}

inline QString pathText(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Attributes of the element being written, in these forms.
inline void attr(QXmlStreamWriter& w, const char* name, const QString& value)
{
    w.writeAttribute(QString::fromLatin1(name), value);
}

inline void attr(QXmlStreamWriter& w, const char* name, int value)
{
    attr(w, name, QString::number(value));
}

inline void real(QXmlStreamWriter& w, const char* name, double value)
{
    attr(w, name, realText(value));
}

inline void truth(QXmlStreamWriter& w, const char* name, bool value)
{
    attr(w, name, truthText(value));
}

inline bool readTruth(const QXmlStreamAttributes& a, const char* name, bool fallback)
{
    const QStringView text = a.value(QLatin1String(name));
    if (text.isEmpty())
        return fallback;
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

inline int readInt(const QXmlStreamAttributes& a, const char* name, int fallback)
{
    bool ok = false;
    const int v = a.value(QLatin1String(name)).toInt(&ok, 10);
    return ok ? v : fallback;
}

inline double readReal(const QXmlStreamAttributes& a, const char* name, double fallback)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

inline QString readText(const QXmlStreamAttributes& a, const char* name, const QString& fallback = {})
{
    const QLatin1String key(name);
    return a.hasAttribute(key) ? a.value(key).toString() : fallback;
}

// Keys with or without braces; missing or unreadable gives the null key.
inline QUuid readKey(const QXmlStreamAttributes& a, const char* name)
{
    return QUuid::fromString(a.value(QLatin1String(name)));
}

inline QString readPath(const QXmlStreamAttributes& a, const char* name)
{
    return QDir::fromNativeSeparators(a.value(QLatin1String(name)).toString());
}

// "#rgb", "#rrggbb", "#aarrggbb" and colour names; missing or unreadable gives
// the fallback.
inline QColor readColour(const QXmlStreamAttributes& a, const char* name, const QColor& fallback)
{
    const QColor c = QColor::fromString(a.value(QLatin1String(name)));
    return c.isValid() ? c : fallback;
}

} // namespace tolv::preset
