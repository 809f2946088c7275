/*
 * Builds a list of named functions from an embedded JSON document and the effects the menus offer,
 * and lets the user pick one in a dialog. The list is made once, by catalogue() through
 * buildCatalogue(), and is then shared by the lookups, the height measurement and every dialog. In
 * a dialog the search text and the category drive filter(), which refills the function list, while
 * highlighting an item moves the selection and changes the explanation below. A small adapter
 * offers the same list and dialog through the FunctionCatalogue interface.
 */
#include "ui/settings/functionpicker.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "ui/kit/windowservices.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMutex>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

// The text itself serves as the translation key, so a text with no translation comes back
// unchanged.
QString catalogueText(const QString& text)
{
    return QCoreApplication::translate("FunctionCatalogue", text.toUtf8().constData());
}

// What summaryOf gives for an entry: the summary, and its parameter line
// below it when it has one.
QString summaryText(const FunctionPickerDialog::Entry& entry)
{
    if (entry.params.isEmpty())
        return entry.summary;
    return entry.summary + QLatin1Char('\n') + entry.params;
}

// The catalogue and the picker as the kit's FunctionCatalogue.
class Catalogue final : public FunctionCatalogue {
public:
    // A known function without parameters gives true and an empty string; an unknown name gives
    // false and leaves *params untouched.
    bool parameters(const QString& name, QString* params) const override
    {
        for (const FunctionPickerDialog::Entry& entry : FunctionPickerDialog::catalogue()) {
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
                *params = entry.params;
                return true;
            }
        }
        return false;
    }
    QString summaryOf(const QString& name) const override { return FunctionPickerDialog::summaryOf(name); }
    bool pick(const QString& current, QWidget* parent, QString* chosen) override
    {
        // exec() blocks until the dialog closes. *chosen is written only on acceptance, so a
        // cancelled pick leaves the caller's value alone.
        FunctionPickerDialog picker(current, parent);
        if (picker.exec() != QDialog::Accepted)
            return false;
        *chosen = picker.selectedFunction();
        return true;
    }
};

} // namespace

FunctionCatalogue& FunctionPickerDialog::service()
{
    static Catalogue catalogue;
    return catalogue;
}

QList<FunctionPickerDialog::Entry> FunctionPickerDialog::buildCatalogue(const QByteArray* document,
                                                                      const QStringList& registered)
{
    // Names are kept in lower case so that the later lookups match in any case.
    QSet<QString> names;
    for (const QString& name : registered)
        names.insert(name.toLower());

    QList<Entry> documented;
    if (document) {
        // Bytes that do not parse, or whose top level is not an array, give an empty array here,
        // and the result is then the menu effects alone.
        const QJsonArray array = QJsonDocument::fromJson(*document).array();
        documented.reserve(array.size());
        for (const QJsonValue& value : array) {
            const QJsonObject object = value.toObject();
            Entry entry;
            entry.name = object.value(QLatin1String("name")).toString();
            entry.category = object.value(QLatin1String("category")).toString();
            entry.summary = catalogueText(object.value(QLatin1String("summary_ko")).toString());
            // QJsonObject keeps its keys sorted, which is the order the line wants.
            const QJsonObject params = object.value(QLatin1String("params")).toObject();
            QStringList pieces;
            for (auto it = params.begin(); it != params.end(); ++it) {
                const QString meaning = it.value().toObject().value(QLatin1String("meaning")).toString();
                // Both values go into one arg() call, so a percent sign followed by a digit in the
                // key is not taken for a placeholder. Parameters Input and Duration with meanings
                // a and b end up as "Duration: b · Input: a".
                pieces << QStringLiteral("%1: %2").arg(it.key(), catalogueText(meaning));
            }
            entry.params = pieces.join(QStringLiteral(" · "));
            entry.supported = names.contains(entry.name.toLower());
            documented.append(entry);
        }
    }

    // The effects of the menus first, each once: the document's entry of
    // that name (its summary and parameters) where it has one, moved up.
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < documented.size(); ++i)
        byName.insert(documented.at(i).name.toLower(), i);
    // Menu effects come first, in menu order, then the rest of the document in its own order. With
    // documented A, B, C and menu effects C, X the result is C, X, A, B.
    QList<Entry> out;
    out.reserve(effects::menuEffects().size() + documented.size());
    // Positions in documented that were already placed with the menu effects; the last loop skips
    // them so that they do not appear twice.
    QSet<qsizetype> moved;
    const QString effectSummary = QObject::tr("이 효과로 전환");
    for (const QString& effect : effects::menuEffects()) {
        const auto found = byName.constFind(effect.toLower());
        if (found != byName.cend()) {
            out.append(documented.at(*found));
            moved.insert(*found);
        } else {
            // The plain entry still takes its supported flag from the registered names, so an
            // effect the engine does not register is greyed like any other.
            out.append({effect, QStringLiteral("Transition"), effectSummary, QStringLiteral("Input, Duration"),
                        names.contains(effect.toLower())});
        }
    }
    for (qsizetype i = 0; i < documented.size(); ++i) {
        if (!moved.contains(i))
            out.append(documented.at(i));
    }
    return out;
}

const QList<FunctionPickerDialog::Entry>& FunctionPickerDialog::catalogue()
{
    // A function-local static: its initialisation runs once even when several
    // threads ask at the same moment.
    static const QList<Entry> entries = [] {
        QFile file(QStringLiteral(":/spec/functions.json"));
        const QStringList registered = Engine::supportedFunctions();
        // Without the document the picker still offers the menu effects.
        if (!file.open(QIODevice::ReadOnly))
            return buildCatalogue(nullptr, registered);
        const QByteArray bytes = file.readAll();
        return buildCatalogue(&bytes, registered);
    }();
    return entries;
}

QString FunctionPickerDialog::summaryOf(const QString& name)
{
    for (const Entry& entry : catalogue()) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return summaryText(entry);
    }
    return QString();
}

namespace {

// The heights already measured, with the mutex that must be held for every access to them.
struct Measured {
    QMutex mutex;
    QHash<QString, int> heights;
};

Measured& measuredSummaries()
{
    static Measured measured;
    return measured;
}

// Fonts with the same key share a height for a given width; at width 300 the key ends in "/300".
QString summaryKey(const QFont& font, int width)
{
    return font.key() + QLatin1Char('/') + QString::number(width);
}

} // namespace

int FunctionPickerDialog::knownTallestSummary(const QFont& font, int width)
{
    Measured& measured = measuredSummaries();
    const QMutexLocker lock(&measured.mutex);
    return measured.heights.value(summaryKey(font, width), -1);
}

int FunctionPickerDialog::tallestSummary(const QFont& font, int width)
{
    // The lookup takes and releases the lock itself. QMutex is not recursive by default, so
    // calling it with the lock already held would deadlock.
    const int known = knownTallestSummary(font, width);
    if (known >= 0)
        return known;
    // Measured the way a word-wrapped plain-text label lays its text out.
    const QFontMetrics metrics(font);
    // Starting from one line of text keeps the result usable even when the catalogue is empty.
    int tallest = metrics.height();
    for (const Entry& entry : catalogue()) {
        // The rectangle is 1048576 pixels high, so in practice only the width decides where the
        // text wraps.
        const QRect box = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap,
                                               summaryText(entry));
        tallest = std::max(tallest, box.height());
    }
    Measured& measured = measuredSummaries();
    // The lock is taken only after measuring, so other threads are not held up meanwhile. Two
    // threads that both miss may each measure, and the second insert then replaces the first with
    // the same height.
    const QMutexLocker lock(&measured.mutex);
    measured.heights.insert(summaryKey(font, width), tallest);
    return tallest;
}

// The selection starts as the current function, so accepting without touching the list returns it
// unchanged.
FunctionPickerDialog::FunctionPickerDialog(const QString& current, QWidget* parent)
    : QDialog(parent)
    , selected_(current)
{
    setWindowTitle(tr("기능 선택"));
    resize(720, 480);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(tr("검색"));
    categories_ = new QListWidget(this);
    categories_->setObjectName(QStringLiteral("categories"));
    categories_->setFixedWidth(170);
    functions_ = new QListWidget(this);
    functions_->setObjectName(QStringLiteral("functions"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    // Fixed to plain text because tallestSummary() measures the text that way; the label's default
    // would detect markup by itself.
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setMinimumHeight(48);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("확인"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("취소"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    auto* row = new QHBoxLayout;
    row->addWidget(categories_);
    row->addWidget(functions_, 1);
    layout->addLayout(row, 1);
    layout->addWidget(summary_);
    layout->addWidget(buttons);

    const QList<Entry>& entries = catalogue();
    // This row is always first, so every category sits one row below its index in seen.
    categories_->addItem(tr("모두"));
    QStringList seen;
    for (const Entry& entry : entries) {
        if (!seen.contains(entry.category)) {
            seen << entry.category;
            categories_->addItem(entry.category);
        }
    }
    int row0 = 0;
    if (!current.isEmpty()) {
        for (const Entry& entry : entries) {
            if (entry.name.compare(current, Qt::CaseInsensitive) == 0) {
                // A category at index 2 of seen is at row 3. An empty or unknown current function
                // leaves row 0, which lists everything.
                row0 = int(seen.indexOf(entry.category)) + 1;
                break;
            }
        }
    }
    // Set before the signals are connected, so the change does not trigger a filter run of its
    // own; the call at the end of the constructor fills the list.
    categories_->setCurrentRow(row0);

    connect(search_, &QLineEdit::textChanged, this, &FunctionPickerDialog::filter);
    connect(categories_, &QListWidget::currentRowChanged, this, &FunctionPickerDialog::filter);
    connect(functions_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when the list loses its current item, as when filter() clears it.
        // Returning here keeps selected_, which filter() then needs to find the same entry again.
        if (!item)
            return;
        selected_ = item->data(Qt::UserRole).toString();
        summary_->setText(summaryOf(selected_));
    });
    connect(functions_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A single click picks and closes the dialog, but a greyed item lacks the enabled flag, so
        // clicking it changes nothing.
        if (!(item->flags() & Qt::ItemIsEnabled))
            return;
        selected_ = item->data(Qt::UserRole).toString();
        accept();
    });
    connect(functions_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Runs after the connections are made, so highlighting the current function also fills in its
    // explanation.
    filter();
}

void FunctionPickerDialog::filter()
{
    const QString text = search_->text().trimmed();
    const int row = categories_->currentRow();
    // Row 0, or -1 when no row is current, gives an empty category, which means no category
    // filter. Other rows show the untranslated category word, so their text can be compared with
    // the entries directly.
    const QString category = row <= 0 ? QString() : categories_->item(row)->text();

    functions_->clear();
    QListWidgetItem* current = nullptr;
    for (const Entry& entry : catalogue()) {
        if (!category.isEmpty() && entry.category != category)
            continue;
        // The search matches the name or the translated summary, in any case; the parameter line
        // is not searched.
        if (!text.isEmpty() && !entry.name.contains(text, Qt::CaseInsensitive)
            && !entry.summary.contains(text, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(entry.supported ? entry.name : tr("%1 (미구현)").arg(entry.name));
        // The plain name is stored apart from the shown text, which carries a suffix for
        // unsupported functions; the handlers read the name from here.
        item->setData(Qt::UserRole, entry.name);
        if (!entry.supported)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        functions_->addItem(item);
        if (!current && entry.name == selected_)
            current = item;
    }
    // When the filters hide the selected function, nothing is highlighted here and selected_ stays
    // as it was, so a later filter run that lists the function can highlight it again.
    if (current)
        functions_->setCurrentItem(current);
}

} // namespace tolv::ui

#include "moc_functionpicker.cpp"
