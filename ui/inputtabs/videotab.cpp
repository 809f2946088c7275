/*
 * Ties each settings page to one engine input: edits go out as named calls, and any number of
 * engine signals in one turn fold into a single later read of the state. The dialogs go through
 * replaceable functions kept in process-wide statics, so one replacement serves every page.
 * ValueSlider holds its value as one double, with the whole-number slider and the text box as two
 * views of it. Its slots store an edit first and emit last, so a handler that asks for the value
 * gets the new one.
 */
#include "ui/inputtabs/videotab.h"

#include "engine/engine.h"
#include "ui/kit/callfunction.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

VideoTab::ColourChooser& colourChooser()
{
    // Built on first use and empty until a setter fills it; an empty std::function tests as false,
    // which selects the platform dialog.
    static VideoTab::ColourChooser chooser;
    return chooser;
}

VideoTab::FileChooser& fileChooser()
{
    static VideoTab::FileChooser chooser;
    return chooser;
}

VideoTab::TextAsker& textAsker()
{
    static VideoTab::TextAsker asker;
    return asker;
}

} // namespace

// --- VideoTab ---------------------------------------------------------------

VideoTab::VideoTab(Engine& engine, const QUuid& input, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(input)
{
    connect(&engine_, &Engine::stateChanged, this, &VideoTab::queueRefresh);
    connect(&engine_, &Engine::inputsChanged, this, &VideoTab::queueRefresh);
}

FunctionResult VideoTab::call(const QString& function, const QString& value)
{
    const FunctionResult result = callFunction(engine_, function, key_.toString(QUuid::WithoutBraces), value);
    setToolTip(result.ok ? QString() : result.message);
    return result;
}

void VideoTab::doRefresh()
{
    // The input can be gone by the time a queued refresh runs, and refresh() counts on it
    // existing.
    if (!engine_.input(key_))
        return;
    // A plain flag, not a counter: a doRefresh() nested inside refresh() would clear it while the
    // outer run is still setting controls.
    refreshing = true;
    refresh();
    refreshing = false;
}

void VideoTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loads at once instead of queueing, because changes made while the page was hidden were not
    // queued.
    doRefresh();
}

void VideoTab::queueRefresh()
{
    if (!isVisible() || refreshPending_)
        return;
    refreshPending_ = true;
    // With the page as context object, the timer is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so a change signalled while it runs queues another one
        // instead of being lost.
        refreshPending_ = false;
        doRefresh();
    });
}

void VideoTab::fillInputs(QComboBox* box, const QUuid& selected, bool includeSelf) const
{
    // clear() and the first addItem() change the current index, which handlers would otherwise
    // take for the operator's pick.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(tr("없음"), QString());
    const QList<InputItem>& inputs = engine_.state().inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        const InputItem& input = inputs.at(i);
        if (input.key == key_ && !includeSelf)
            continue;
        // The number is the place in the engine's full list, so leaving out the second of three
        // inputs shows 1 and 3. The title is filled in last, so a "%1" inside it stays as typed.
        box->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(input.title), input.key.toString(QUuid::WithoutBraces));
    }
    int current = 0;
    if (!selected.isNull()) {
        // findData() gives -1 for a key that is no longer listed; the box then stays on item 0.
        const int found = box->findData(selected.toString(QUuid::WithoutBraces), Qt::UserRole,
                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found > 0)
            current = found;
    }
    box->setCurrentIndex(current);
}

void VideoTab::setColourChooser(ColourChooser chooser)
{
    colourChooser() = std::move(chooser);
}

QColor VideoTab::chooseColour(const QColor& start, QWidget* parent, const QString& title)
{
    if (const ColourChooser& chooser = colourChooser())
        return chooser(start, parent, title);
    return QColorDialog::getColor(start, parent, title);
}

void VideoTab::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QString VideoTab::chooseFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                             bool save)
{
    if (const FileChooser& chooser = fileChooser())
        return chooser(parent, caption, folder, filter, save);
    return save ? QFileDialog::getSaveFileName(parent, caption, folder, filter)
                : QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void VideoTab::setTextAsker(TextAsker asker)
{
    textAsker() = std::move(asker);
}

bool VideoTab::askText(QWidget* parent, const QString& title, const QString& label, QString* text)
{
    // text carries the start text in and the answer out. The platform dialog writes it only when
    // accepted, so cancelling leaves the caller's string as it was.
    if (const TextAsker& asker = textAsker())
        return asker(parent, title, label, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, *text, &ok);
    if (ok)
        *text = answer;
    return ok;
}

// --- ValueSlider ------------------------------------------------------------

ValueSlider::ValueSlider(double minimum, double maximum, int decimals, QWidget* parent, bool numberBoxFirst)
    : QWidget(parent)
    , decimals_(decimals)
    , scale_(std::pow(10.0, decimals))
    , slider_(new QSlider(Qt::Horizontal, this))
    , box_(new QLineEdit(this))
{
    slider_->setTickPosition(QSlider::TicksBelow);
    box_->setFixedWidth(52);
    box_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (numberBoxFirst) {
        row->addWidget(box_, 0);
        row->addWidget(slider_, 1);
    } else {
        row->addWidget(slider_, 1);
        row->addWidget(box_, 0);
    }
    setRange(minimum, maximum);
    // The value nearest to 0 in the range: 5 to 10 starts at 5, -10 to -2 at -2, and -1 to 1 at 0.
    value_ = minimum > 0 ? minimum : std::min(maximum, 0.0);
    placeSlider();
    box_->setText(text(value_));
    connect(slider_, &QSlider::valueChanged, this, &ValueSlider::fromSlider);
    connect(box_, &QLineEdit::editingFinished, this, &ValueSlider::fromText);
}

int ValueSlider::sliderPosition(double v) const
{
    // Rounds rather than cuts: 0.29 with two decimals multiplies to just under 29 in binary, and
    // cutting would give 28.
    return int(std::lround(v * scale_));
}

void ValueSlider::spanSlider(double low, double high)
{
    // A narrower range makes QSlider move its own position and signal it; unblocked, fromSlider()
    // would store that as an edit.
    const QSignalBlocker blocker(slider_);
    slider_->setRange(sliderPosition(low), sliderPosition(high));
    const int span = slider_->maximum() - slider_->minimum();
    // A range of 0 to 2 with two decimals spans 200 steps, giving a tick every 5 and a page of 10.
    // Spans under 40 would divide to 0, hence the floor of 1.
    slider_->setTickInterval(std::max(span / 40, 1));
    slider_->setPageStep(std::max(span / 20, 1));
}

void ValueSlider::placeSlider()
{
    // Unblocked, the move would come back through fromSlider() and cut the value to a slider step,
    // 0.123 becoming 0.12 with two decimals. A value outside the slider's span rests at its end
    // while value_ keeps the real number.
    const QSignalBlocker blocker(slider_);
    slider_->setValue(sliderPosition(value_));
}

void ValueSlider::setRange(double minimum, double maximum)
{
    // minimum must not be above maximum, as std::clamp needs them in order. The stored value is
    // not clamped here; the next setValue() does that.
    minimum_ = minimum;
    maximum_ = maximum;
    spanSlider(minimum, maximum);
}

void ValueSlider::setSliderSpan(double low, double high)
{
    spanSlider(low, high);
    placeSlider();
}

void ValueSlider::setValue(double v)
{
    value_ = std::clamp(v, minimum_, maximum_);
    placeSlider();
    // Text being typed is left alone when a refresh arrives, though value_ and the slider already
    // follow the engine.
    if (!box_->hasFocus())
        box_->setText(text(value_));
}

QString ValueSlider::text(double v) const
{
    const double rounded = std::round(v * scale_) / scale_;
    // Also catches negative zero: -0.004 with two decimals rounds to it, and it shows as "0"
    // without a sign.
    if (rounded == 0.0)
        return QStringLiteral("0");
    return QString::number(rounded, 'g', 10);
}

bool ValueSlider::isEditing() const
{
    return slider_->isSliderDown() || box_->hasFocus();
}

void ValueSlider::fromSlider(int position)
{
    value_ = position / scale_;
    // Written even while the box has focus, since the operator has just moved the slider.
    box_->setText(text(value_));
    emit valueEdited(value_);
}

void ValueSlider::fromText()
{
    QString typed = box_->text().trimmed();
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale keeps the reading independent of the system's number format.
    const double read = QLocale::c().toDouble(typed, &ok);
    // "inf" and "nan" read as numbers but are no value of any range.
    if (!ok || !std::isfinite(read)) {
        box_->setText(text(value_));
        return;
    }
    // Typing 500 into a range of 0 to 100 stores 100, and the box is rewritten to show it.
    const double v = std::clamp(read, minimum_, maximum_);
    // An entry equal to the stored value sends nothing and only has its spelling tidied: "0,50"
    // over 0.5 turns back into "0.5".
    if (v == value_) {
        box_->setText(text(value_));
        return;
    }
    value_ = v;
    placeSlider();
    box_->setText(text(value_));
    emit valueEdited(value_);
}

QString videoDarkSheet()
{
    // Only a widget with the object name darkTab gets the dark ground; the other rules match by
    // class below the widget that carries the sheet.
    return QStringLiteral(
        "QWidget#darkTab { background: #1d2126; } QStackedWidget { background: transparent; }QLabel, QCheckBox { color: "
        "#e8eaed; background: transparent; }QLineEdit, QComboBox, QListWidget { background: #0e1013; color: #e8eaed; "
        "border: 1px solid #30363d; padding: 2px 4px; }QPushButton, QToolButton { background: #2b3036; color: #e8eaed; "
        "border: 1px solid #4d555e; padding: 4px 10px; }QPushButton:hover, QToolButton:hover { background: #363c43; "
        "}QPushButton:checked { background: #0b6b1c; border-color: #15853a; font-weight: bold; }QPushButton:disabled, "
        "QLabel:disabled { color: #5d646c; }");
}

} // namespace tolv::ui

#include "moc_videotab.cpp"
