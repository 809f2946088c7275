/*
 * Names the category chips: translated defaults by number, overridden by custom names for 1 to 6
 * in one process-wide list. Names are cleaned before they are stored, and an empty entry stands
 * for the default. withName() only returns a changed list, which takes effect once it is passed to
 * setCustomNames().
 */
#include "ui/kit/categories.h"

#include "ui/theme/theme.h"

#include <QCoreApplication>

namespace tolv::ui::Categories {

namespace {

constexpr int kCustomNames = 6;
// Width limit of a custom name: four Hangul syllables or eight Latin letters.
constexpr int kMaxUnits = 8;

QList<QString>& stored()
{
    static QList<QString> names;
    return names;
}

int unitsOf(QChar c)
{
    const char16_t u = c.unicode();
    // A character beyond 16 bits comes as two halves; counting the low one as 0 makes the pair
    // count once.
    if (c.isLowSurrogate())
        return 0;
    switch (c.script()) {
    case QChar::Script_Hangul:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Han:
        return 2;
    default:
        break;
    }
    // Wide punctuation and full-width forms whose script is not listed above, such as the
    // full-width A (U+FF21).
    if ((u >= 0x3000 && u <= 0x303F) || (u >= 0xFF01 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6))
        return 2;
    return 1;
}

bool dropped(QChar c)
{
    const char16_t u = c.unicode();
    const QChar::Category category = c.category();
    // Drops control and invisible format characters, such as the zero-width joiner, and code
    // points that Unicode reserves as noncharacters.
    return category == QChar::Other_Control || category == QChar::Other_Format || (u >= 0xFDD0 && u <= 0xFDEF)
           || u == 0xFFFE || u == 0xFFFF;
}

} // namespace

QList<int> chipOrder()
{
    // Display order differs from the numbering: 7 comes right after 0.
    return {0, 7, 1, 2, 3, 4, 5, 6};
}

QColor colour(int n)
{
    return theme::category(n);
}

bool renamable(int n)
{
    return n >= 1 && n <= 6;
}

QString defaultName(int n)
{
    const char* context = "tolv::ui::Categories";
    switch (n) {
    case 0: return QCoreApplication::translate(context, "전체", "category chip: every input");
    case 1: return QCoreApplication::translate(context, "카메라", "category chip default name");
    case 2: return QCoreApplication::translate(context, "영상", "category chip default name: video clips");
    case 3:
        return QCoreApplication::translate(context, "그래픽", "category chip default name: stills / logos / graphics");
    case 4: return QCoreApplication::translate(context, "자막", "category chip default name: titles / lower thirds");
    case 5: return QCoreApplication::translate(context, "오디오", "category chip default name");
    case 6:
        return QCoreApplication::translate(context, "원격",
                                           "category chip default name: remote sources (calls, NDI, SRT)");
    case 7:
        return QCoreApplication::translate(context, "AI트랙",
                                           "fixed category chip for inputs made by the AI features");
    default: return {};
    }
}

bool isCustom(int n)
{
    // The size check matters because the list is empty until setCustomNames() first runs.
    return renamable(n) && n - 1 < stored().size() && !stored().at(n - 1).isEmpty();
}

QString name(int n)
{
    return isCustom(n) ? stored().at(n - 1) : defaultName(n);
}

bool anyCustom()
{
    for (const QString& entry : stored()) {
        if (!entry.isEmpty())
            return true;
    }
    return false;
}

void setCustomNames(const QList<QString>& names)
{
    QList<QString> cleaned;
    // value() gives an empty text past the end, so a short list is filled up and a long one cut to
    // six.
    for (int i = 0; i < kCustomNames; ++i)
        cleaned.append(cleanName(i + 1, names.value(i)));
    stored() = cleaned;
}

QString cleanName(int n, const QString& text)
{
    QString kept;
    int units = 0;
    for (QChar c : text.simplified()) {
        if (dropped(c))
            continue;
        units += unitsOf(c);
        // Stops before the character that would pass the limit: "카메라1번" reaches 7 after the digit,
        // the last syllable would make 9, and "카메라1" is kept.
        if (units > kMaxUnits)
            break;
        kept.append(c);
    }
    // Cutting or dropping characters can leave a space at the end.
    kept = kept.trimmed();
    // A name equal to the default is stored as empty, so the chip goes on following the
    // translation.
    if (kept == defaultName(n))
        return {};
    return kept;
}

QList<QString> customNames()
{
    QList<QString> names = stored();
    // Filled up to six entries, so withName() can index any renamable number.
    while (names.size() < kCustomNames)
        names.append(QString());
    return names;
}

QList<QString> withName(int n, const QString& text)
{
    QList<QString> names = customNames();
    if (renamable(n))
        names[n - 1] = cleanName(n, text);
    return names;
}

int nameUnits(const QString& text)
{
    int units = 0;
    for (QChar c : text)
        units += unitsOf(c);
    return units;
}

} // namespace tolv::ui::Categories
