/*
 * Registers the functions that change a whole title: presets, guests, pausing, animation on demand
 * and reload. Each one reaches its input through the wrapper in addWholeTitleFunctions and then
 * works directly on the input's titleData. Presets are rows of plain texts matched to the fields
 * by position, so the order of the fields gives a row its meaning. Guests come from the
 * production's people list and fill the fields by the roles the template gives them. The CSV
 * readers and the writer at the end turn preset rows into text and back.
 */
#include "titles/titlepresets.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "callers/heldinputs.h"
#include "engine/model/inputitem.h"
#include "engine/model/titles/titletext.h"
#include "news/core/newsarea.h"
#include "titles/titlefunctions.h"
#include "titles/titlelibrary.h"
#include "titles/titlesarea.h"
#include "platform/files.h"

#include <QtCore/QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>


namespace tolv::titles {

namespace {

const QString kNoPeople = QStringLiteral("This production has no people yet (the people list, PersonAdd).");

// The answer for a preset number when the title has no presets, where a
// range of numbers would read 0--1.
QString noPresets()
{
    return QCoreApplication::translate("TitlePresets", "이 타이틀에는 프리셋이 없습니다.");
}

// The production's news settings, which hold its people; null without a
// news area.
const news::ProductionNews* productionNews(const TitlesArea& area)
{
    const news::NewsArea* newsArea = news::newsAreaOf(area.context().engine());
    return newsArea ? &newsArea->production() : nullptr;
}

// A copy of the list, empty both without a news area and without people, so callers answer the two
// cases with the same message.
QList<news::Person> people(const TitlesArea& area)
{
    const news::ProductionNews* production = productionNews(area);
    return production ? production->people : QList<news::Person>();
}

// Puts row index into the fields by position. The callers have checked the index. A row shorter
// than the field list leaves the remaining fields as they are, and surplus values are ignored:
// with four fields and a row of two values, only fields 0 and 1 change.
void applyTitlePreset(TitlesArea& area, InputItem& item, int index)
{
    // Read once, so every field the preset changes carries the same moment.
    const qint64 now = area.context().now();
    TitleData& data = item.titleData;
    const QStringList& values = data.presets.at(index);
    for (qsizetype i = 0; i < data.fields.size() && i < values.size(); ++i) {
        TitleField& field = data.fields[i];
        // A text field with its countdown enabled keeps its text. Its value in the row is passed
        // over, not shifted to the next field.
        if (field.kind == TitleFieldKind::Text && field.countdown.enabled)
            continue;
        putFieldText(field, values.at(i), now);
    }
    data.presetIndex = index;
}

// A preset number of the title in Value, or the message.
std::optional<int> presetNumber(const InputItem& item, const FunctionCall& call)
{
    // Without presets no number passes the range check, which is why callers test for an empty
    // list first and give that case its own message.
    const std::optional<int> n = wholeNumber(call.value);
    if (!n || *n < 0 || *n >= item.titleData.presets.size())
        return std::nullopt;
    return n;
}

// The folder that keeps the guests' photos as files for the picture fields
// they fill.
QString guestPhotoFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/guest-photos");
}

// The person's photo as a file a picture field can name: the stored photo
// (a PNG or JPEG the people list made) under a name taken from its bytes,
// written once and then reused, so every guest shows their own face and a
// changed photo is a new file. Empty for a person without a photo, and
// when the file cannot be written (the field then shows its placeholder,
// never another person's face).
QString guestPhotoFile(const news::Person& person)
{
    const QByteArray& photo = person.photo;
    // The suffix follows the leading bytes of the photo itself. An empty photo matches neither
    // signature and ends in the empty path below.
    const char* suffix = photo.startsWith("\x89PNG\r\n\x1a\n") ? ".png"
        : photo.startsWith("\xff\xd8\xff")                    ? ".jpg"
                                                               : nullptr;
    if (!suffix)
        return QString();
    const QString folder = guestPhotoFolder();
    // The first 32 hex digits of the hash (128 bits) make the name, so the same bytes lead to the
    // same path for every person and every call.
    const QString path = folder + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex().left(32))
        + QLatin1String(suffix);
    const QFileInfo existing(path);
    // Only a regular file of the same length is reused. A link, or a file of another length such
    // as a partly written one, is written again.
    if (existing.isFile() && !existing.isSymLink() && existing.size() == photo.size())
        return path;
    QString reason;
    // mkpath also succeeds when the folder is already there. If it fails, the write is not tried.
    if (!QDir().mkpath(folder) || !platform::files::writeAtomic(path, photo, &reason)) {
        qWarning("ZEVO: a guest's photo cannot be kept in %s: %s", qUtf8Printable(folder), qUtf8Printable(reason));
        return QString();
    }
    return path;
}

// Fills the title's fields from one person and remembers who it is. The only failure comes before
// the first change, so a failed call leaves the title as it was. A role whose field the input
// lacks is skipped without an error.
FunctionResult applyGuest(TitlesArea& area, InputItem& item, const news::Person& person)
{
    const TitleTemplate* tpl = templateOf(item, nullptr);
    // Without a template the roles are empty and the function returns below, so the later use of
    // *tpl is reached only with a template.
    const QList<QPair<QString, QString>> roles = tpl ? guestFields(*tpl) : QList<QPair<QString, QString>>();
    if (roles.isEmpty())
        return FunctionResult::failure(QStringLiteral("Title %1 has no name field (Name.Text) a guest can fill.")
                                           .arg(area.context().engine().numberOf(item.key)));
    const qint64 now = area.context().now();
    for (const auto& [name, role] : roles) {
        // Field names are compared without regard to case, and only the first field that matches a
        // role is filled.
        for (TitleField& field : item.titleData.fields) {
            if (field.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // A role other than these three gets the person's display text.
            const QString text = role == QLatin1String("affiliation") ? person.affiliation
                : role == QLatin1String("title")                      ? person.title
                : role == QLatin1String("name")                       ? person.name
                                                                      : person.displayText();
            // A guest's text takes the place of a countdown, unlike a preset's, which leaves a
            // counting field alone.
            field.countdown = CountdownState();
            putFieldText(field, text, now);
            break;
        }
    }
    // The person's own photo, or none: a photo left from the one before
    // would put this person's name beside another's face.
    if (const QString photoField = guestPhotoField(*tpl); !photoField.isEmpty()) {
        for (TitleField& field : item.titleData.fields) {
            if (field.kind == TitleFieldKind::Image && field.name.compare(photoField, Qt::CaseInsensitive) == 0) {
                // An empty path is put in as well. It is what removes the previous guest's picture
                // when this person has no photo.
                putFieldText(field, guestPhotoFile(person), now);
                break;
            }
        }
    }
    // guestStep looks this id up to find where it stands in the people list.
    item.titleData.guest = person.id;
    return FunctionResult::success();
}

// Takes a position in the people list or a person's id. The number is tried first, so an id that
// reads as a whole number is taken as a position: "2" means the third person.
FunctionResult guestSelect(TitlesArea& area, InputItem& item, const QString& rawValue)
{
    const QString value = rawValue.trimmed();
    // An empty value only forgets who the guest is. The texts and the photo already in the fields
    // stay.
    if (value.isEmpty()) {
        item.titleData.guest.clear();
        return FunctionResult::success();
    }
    // A number outside the list fails here and is not looked up as an id afterwards.
    if (const std::optional<int> n = wholeNumber(value)) {
        const QList<news::Person> list = people(area);
        if (*n >= 0 && *n < list.size())
            return applyGuest(area, item, list.at(*n));
        // With an empty list the range in the next message would read 0--1.
        if (list.isEmpty())
            return FunctionResult::failure(kNoPeople);
        return FunctionResult::failure(
            QStringLiteral("Value must be a guest number 0-%1 or a person id.").arg(list.size() - 1));
    }
    const news::ProductionNews* production = productionNews(area);
    const news::Person* person = production ? production->person(value) : nullptr;
    if (!person)
        return FunctionResult::failure(
            QStringLiteral("No person with id %1 in this production (PersonAdd first).").arg(value));
    return applyGuest(area, item, *person);
}

// Moves step places through the people list, wrapping at both ends, and applies the person found
// there.
FunctionResult guestStep(TitlesArea& area, InputItem& item, int step)
{
    const QList<news::Person> list = people(area);
    const qsizetype n = list.size();
    if (n == 0)
        return FunctionResult::failure(kNoPeople);
    // Stays -1 when no guest is set or when the person has since left the list.
    qsizetype at = -1;
    for (qsizetype i = 0; i < n && at < 0; ++i) {
        if (list.at(i).id == item.titleData.guest)
            at = i;
    }
    // Adding n keeps the remainder from going negative: with three people, back from 0 gives (0 -
    // 1 + 3) % 3 = 2, and forward from 2 gives (2 + 1 + 3) % 3 = 0. Without a known guest, a
    // forward step starts at the first person and a backward step at the last.
    const qsizetype next = at >= 0 ? (at + step + n) % n : step > 0 ? 0 : n - 1;
    return applyGuest(area, item, list.at(next));
}

// Appends the rows to the presets already there. Neither the fields nor presetIndex change, so
// nothing new is shown until a preset is selected.
FunctionResult importPresets(InputItem& item, const FunctionCall& call)
{
    const QList<QStringList> rows = readPresetRecords(call.value);
    if (rows.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must hold at least one CSV line."));
    // The addresses a caller on the network without the password puts in
    // them are fetched under that caller's rule, whoever selects them later
    // (and so are they once saved and opened again); a file it names for a
    // picture field is judged now as SetImage judges it, since whoever
    // selects the preset later puts it there.
    if (call.untrustedPeer) {
        // Every row is judged before any is added, so one refused picture rejects the whole import
        // and leaves the presets untouched.
        const QList<TitleField>& fields = item.titleData.fields;
        for (const QStringList& row : rows) {
            // Value i belongs to field i, the same pairing applyTitlePreset uses later.
            for (qsizetype i = 0; i < row.size() && i < fields.size(); ++i) {
                if (fields.at(i).kind != TitleFieldKind::Image)
                    continue;
                if (const QString refused = heldPictureRefusal(row.at(i)); !refused.isEmpty())
                    return FunctionResult::failure(refused);
            }
        }
        // Reached only once no row was refused, so the addresses of a rejected import are not
        // noted.
        notePresetPictures(rows);
    }
    item.titleData.presets += rows;
    return FunctionResult::success();
}

// Adds the template's fields that the input lacks, with their default values. Fields already there
// keep their values and places, also those the template does not define.
FunctionResult reload(InputItem& item)
{
    QString error;
    const TitleTemplate* tpl = templateOf(item, &error);
    if (!tpl)
        return FunctionResult::failure(error);
    QList<TitleField>& fields = item.titleData.fields;
    for (const TitleField& wanted : tpl->defaultFields()) {
        // Looks at the growing list, so two template fields whose names differ only in case add
        // one field.
        const bool present = std::any_of(fields.cbegin(), fields.cend(), [&wanted](const TitleField& f) {
            return f.name.compare(wanted.name, Qt::CaseInsensitive) == 0;
        });
        // Appended at the end, because preset rows go by position: a field put in between would
        // shift the values of existing presets.
        if (!present)
            fields.append(wanted);
    }
    return FunctionResult::success();
}

} // namespace

// Reads character by character, with quoted telling whether a comma separates values or belongs to
// one. For example a,"b,""c""", gives three values: a, then b,"c" and an empty one. An empty line
// gives one empty value, not an empty list.
QStringList readCsvRow(const QString& line)
{
    QStringList values;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                // Steps over the second quote of the pair, which would otherwise close the
                // quoting.
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            // Quoting may also open in the middle of a value: ab"c,d" reads as the single value
            // abc,d.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            values.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last value has no comma after it. A quote that is never closed ends here too, with the
    // rest of the line in the value.
    values.append(current);
    return values;
}

QList<QStringList> readPresetRecords(const QString& text)
{
    QList<QStringList> rows;
    // The test for an empty record comes before the trimming. A record of only a carriage return
    // therefore counts and gives one preset with a single empty value, which is how
    // writePresetRecords writes such a preset.
    const auto take = [&rows](const QString& record) {
        if (!record.isEmpty())
            rows.append(readCsvRow(record.trimmed()));
    };
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Two double quotes inside quotes flip the state twice, so counting
        // every quote tells where quoting stands.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char('\n') && !quoted) {
            take(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last record may lack a line feed. When the text ends with one, this piece is empty and
    // is skipped.
    take(text.mid(start));
    return rows;
}

QString writePresetRecords(const QList<QStringList>& presets)
{
    QString out;
    for (const QStringList& preset : presets) {
        QStringList values;
        for (const QString& value : preset) {
            if (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                || value.contains(QLatin1Char('\n'))) {
                QString quoted = value;
                // Inner quotes are doubled before the enclosing ones are added, or those would be
                // doubled too: say "hi" becomes "say ""hi""".
                quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
                values.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
            } else {
                values.append(value);
            }
        }
        out += values.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out;
}

// Registers the functions by name. The stored functions hold a reference to area, so it must
// outlive every call made through the table.
void addWholeTitleFunctions(TitlesArea& area, FunctionTable& table)
{
    using Action = std::function<FunctionResult(TitlesArea&, InputItem&, const FunctionCall&)>;
    // Wraps an action so that withTitleInput supplies the input it works on. The action is copied
    // into the stored function, because the parameter is gone once add returns.
    auto add = [&area, &table](const char* name, Action action) {
        return table.add(FunctionGroup::Titles, QLatin1String(name), [&area, action](const FunctionCall& call) {
            return area.withTitleInput(call, [&](InputItem& item) { return action(area, item, call); });
        });
    };

    add("SelectTitlePreset", [](TitlesArea& a, InputItem& item, const FunctionCall& call) {
        if (item.titleData.presets.isEmpty())
            return FunctionResult::failure(noPresets());
        const std::optional<int> n = presetNumber(item, call);
        if (!n)
            return FunctionResult::failure(
                QStringLiteral("Value must be a title preset number 0-%1.").arg(item.titleData.presets.size() - 1));
        applyTitlePreset(a, item, *n);
        return FunctionResult::success();
    });
    add("NextTitlePreset", [](TitlesArea& a, InputItem& item, const FunctionCall&) {
        // Stops at the last preset and still reports success; unlike guests, presets do not wrap.
        // From index -1 it goes to preset 0.
        if (item.titleData.presetIndex + 1 < item.titleData.presets.size())
            applyTitlePreset(a, item, item.titleData.presetIndex + 1);
        return FunctionResult::success();
    });
    add("PreviousTitlePreset", [](TitlesArea& a, InputItem& item, const FunctionCall&) {
        // The second test keeps an index that lies too far past the end from being used: at index
        // 5 with three presets, nothing happens.
        if (item.titleData.presetIndex > 0 && item.titleData.presetIndex - 1 < item.titleData.presets.size())
            applyTitlePreset(a, item, item.titleData.presetIndex - 1);
        return FunctionResult::success();
    });
    add("TitlePresetAdd", [](TitlesArea&, InputItem& item, const FunctionCall&) {
        QStringList values;
        // Takes the fields in their order, since applyTitlePreset puts the values back by
        // position. A colour is stored as #AARRGGBB text, which keeps its alpha.
        for (const TitleField& field : std::as_const(item.titleData.fields))
            values.append(field.kind == TitleFieldKind::Colour ? field.colour.name(QColor::HexArgb) : field.text);
        item.titleData.presets.append(values);
        // The new row mirrors what the fields hold now, so it becomes the current preset without
        // being applied.
        item.titleData.presetIndex = int(item.titleData.presets.size() - 1);
        return FunctionResult::success();
    });
    add("TitlePresetRemove", [](TitlesArea&, InputItem& item, const FunctionCall& call) {
        if (item.titleData.presets.isEmpty())
            return FunctionResult::failure(noPresets());
        const std::optional<int> n = presetNumber(item, call);
        if (!n)
            return FunctionResult::failure(QStringLiteral("Value must be a title preset number from 0."));
        TitleData& data = item.titleData;
        data.presets.removeAt(*n);
        // Keeps the index inside the shortened list: index 2 becomes 1 when three presets shrink
        // to two, and removing the only preset gives -1. The fields keep their texts.
        if (data.presetIndex >= data.presets.size())
            data.presetIndex = int(data.presets.size() - 1);
        return FunctionResult::success();
    });
    add("TitlePresetClear", [](TitlesArea&, InputItem& item, const FunctionCall&) {
        item.titleData.presets.clear();
        // With -1, NextTitlePreset starts at preset 0 of whatever is added later.
        item.titleData.presetIndex = -1;
        return FunctionResult::success();
    });
    add("TitleGuestSelect",
        [](TitlesArea& a, InputItem& item, const FunctionCall& call) { return guestSelect(a, item, call.value); });
    add("TitleGuestNext", [](TitlesArea& a, InputItem& item, const FunctionCall&) { return guestStep(a, item, 1); });
    add("TitleGuestPrevious",
        [](TitlesArea& a, InputItem& item, const FunctionCall&) { return guestStep(a, item, -1); });
    // Its texts go to text fields and picture fields alike: a picture
    // address in them is the caller's (importPresets), judged where it is
    // fetched.
    add("TitlePresetImport", [](TitlesArea&, InputItem& item, const FunctionCall& call) {
        return importPresets(item, call);
    }).carries(Parameter::Value, CarriesText);
    add("PauseRender", [](TitlesArea&, InputItem& item, const FunctionCall&) {
        item.titleData.renderPaused = true;
        return FunctionResult::success();
    });
    add("ResumeRender", [](TitlesArea&, InputItem& item, const FunctionCall&) {
        item.titleData.renderPaused = false;
        return FunctionResult::success();
    });
    add("TitleBeginAnimation", [](TitlesArea& a, InputItem& item, const FunctionCall& call) {
        const QString value = call.value.trimmed();
        TitleAnim anim = TitleAnim::None;
        // The two names are accepted in any case and with white space around them. Any other
        // value, an empty one included, fails before an animation is started.
        if (value.compare(QLatin1String("TransitionIn"), Qt::CaseInsensitive) == 0)
            anim = TitleAnim::In;
        else if (value.compare(QLatin1String("TransitionOut"), Qt::CaseInsensitive) == 0)
            anim = TitleAnim::Out;
        else
            return FunctionResult::failure(
                QStringLiteral("This title has no animation %1 (TransitionIn, TransitionOut).").arg(value));
        a.startTitleAnim(item, anim);
        return FunctionResult::success();
    });
    add("TitleReload", [](TitlesArea&, InputItem& item, const FunctionCall&) { return reload(item); });
}

} // namespace tolv::titles
