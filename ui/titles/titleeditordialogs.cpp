// The title editor's dialogs on the selected field: font, colour, ticker and
// countdown. Each reads the field's settings from the engine when it opens
// and sends what was accepted as SetTitleProperty (and SetTickerSpeed,
// SetTextColour, SetColor) calls on the field.
#include "engine/engine.h"
#include "engine/model/titles/titletext.h"
#include "titles/titlelibrary.h"
#include "ui/kit/dialog.h"
#include "ui/titles/datasourcemappingdialog.h"
#include "ui/titles/titleeditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolv::ui {

namespace {

// Turns the settings of the selected title field into modal forms, and an accepted form back into
// function calls on that field. Each form is filled from the engine's field before exec() starts.
// Once it runs, only widget values, copied values and dispatchField are used, because the nested
// event loop may let the engine change or drop the field. The font form sends through a callback,
// so it can apply while it stays open; the ticker and countdown forms send after exec() returns
// Accepted. Yes/no settings travel as the words True and False, and numbers as plain text without
// locale formatting.
constexpr qint64 kLastMsOfDay = 86'399'000;

QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The font dialog: its apply action reads the dialog's widgets. OK applies
// and closes, Apply applies and stays, Cancel closes.
class TitleFontDialog : public QDialog {
public:
    using Apply = std::function<void(TitleFontDialog&)>;

    // Builds the widgets without the field's values; openFontDialog fills them in before exec().
    // The callback receives the dialog itself, so it reads what the widgets hold at the moment it
    // runs.
    TitleFontDialog(QWidget* parent, Apply apply)
        : QDialog(parent)
        , apply_(std::move(apply))
    {
        setWindowTitle(tr("글꼴"));
        auto* form = new QFormLayout(this);
        font = new QFontComboBox(this);
        form->addRow(tr("글꼴"), font);
        weight = new QComboBox(this);
        // The number beside each label is the item data: findData looks it up when the dialog
        // opens, and apply sends it. The label is for display only and can be translated freely.
        const QList<std::pair<QString, int>> weights{
            {tr("템플릿 기본"), 0},     {tr("가늘게 (ExtraLight)"), 200},   {tr("얇게 (Light)"), 300},
            {tr("보통 (Normal)"), 400}, {tr("중간 (Medium)"), 500},         {tr("약간 굵게 (SemiBold)"), 600},
            {tr("굵게 (Bold)"), 700},   {tr("아주 굵게 (ExtraBold)"), 800}, {tr("검게 (Black)"), 900},
        };
        for (const auto& [text, value] : weights)
            weight->addItem(text, value);
        form->addRow(tr("굵기"), weight);
        style = new QComboBox(this);
        style->addItems({tr("보통"), tr("기울임")});
        form->addRow(tr("모양"), style);
        auto* marks = new QHBoxLayout;
        underline = new QCheckBox(tr("밑줄"), this);
        strikeout = new QCheckBox(tr("취소선"), this);
        marks->addWidget(underline);
        marks->addWidget(strikeout);
        form->addRow(marks);
        size = new QSpinBox(this);
        // The spin box clamps what it is given, so a stored size of 4 is shown as 8, and 8 is what
        // apply then sends.
        size->setRange(8, 144);
        form->addRow(tr("크기"), size);
        spacing = new QDoubleSpinBox(this);
        spacing->setRange(0.1, 2);
        spacing->setSingleStep(0.1);
        form->addRow(tr("줄 간격"), spacing);
        QDialogButtonBox* buttons = okCancelButtons(this);
        QPushButton* applyButton = buttons->addButton(tr("적용"), QDialogButtonBox::ApplyRole);
        // A push button in a dialog is auto-default unless told otherwise, and would then take the
        // Enter key while it has the focus. Switched off, Enter is left to the dialog's default
        // button.
        applyButton->setAutoDefault(false);
        connect(applyButton, &QPushButton::clicked, this, [this] { apply_(*this); });
        form->addRow(buttons);
    }

    // Applies first, while the dialog is still open, then lets the base class close it with
    // Accepted. Since the sending happens here, openFontDialog has no need to look at the result
    // of exec().
    void accept() override
    {
        apply_(*this);
        QDialog::accept();
    }

    // Public so that openFontDialog can fill and read them directly. The constructor sets all
    // seven, and the dialog owns them as their Qt parent. Inside this class the names font, style
    // and size hide the QWidget functions of the same names.
    QFontComboBox* font;
    QComboBox* weight;
    QComboBox* style;
    QCheckBox* underline;
    QCheckBox* strikeout;
    QSpinBox* size;
    QDoubleSpinBox* spacing;

private:
    // The class has no Q_OBJECT, so the inherited tr would look texts up under QDialog's context.
    // This one hides it and names the class's own translation context.
    static QString tr(const char* text) { return QCoreApplication::translate("tolv::ui::TitleFontDialog", text); }

    Apply apply_;
};

// The font size of the last template element bound to the field (compared
// exactly); 40 without one.
int templateSize(const InputItem& input, const QString& name)
{
    int size = 40;
    if (const TitleTemplate* tpl = titles::templateOf(input, nullptr)) {
        for (const TitleElement& element : tpl->elements) {
            if (element.field == name)
                size = element.size;
        }
    }
    return size;
}

// Clamps before narrowing to int, because QTime is invalid outside one day. 90,000,000 ms (25
// hours) becomes 86,399,000, shown as 23:59:59, and a negative value becomes 00:00:00.
QTime timeOf(qint64 ms)
{
    return QTime::fromMSecsSinceStartOfDay(int(std::clamp<qint64>(ms, 0, kLastMsOfDay)));
}

} // namespace

void TitleEditor::openFontDialog()
{
    const TitleField* f = fieldOfKind(int(TitleFieldKind::Text));
    if (!f)
        return;
    // Runs on every press of Apply and once more on OK. Each property goes out as its own call
    // whether or not it changed: seven calls, or six when the weight entry carries 0. The lambda
    // does not touch f, which may be stale by then.
    TitleFontDialog dialog(this, [this](TitleFontDialog& d) {
        const auto send = [this](const QString& property, const QString& value) {
            dispatchField(QStringLiteral("SetTitleProperty"), property + QLatin1Char(',') + value);
        };
        send(QStringLiteral("FontFamily"), d.font->currentFont().family());
        const int weight = d.weight->currentData().toInt();
        if (weight > 0)
            send(QStringLiteral("FontWeight"), QString::number(weight));
        send(QStringLiteral("Italic"), truth(d.style->currentIndex() == 1));
        send(QStringLiteral("Underline"), truth(d.underline->isChecked()));
        send(QStringLiteral("Strikeout"), truth(d.strikeout->isChecked()));
        send(QStringLiteral("FontSize"), QString::number(d.size->value()));
        // QString::number writes a point as the decimal separator whatever the locale, and the g
        // format drops trailing zeros, so 1.50 is sent as 1.5.
        send(QStringLiteral("LineSpacing"), QString::number(d.spacing->value(), 'g', 6));
    });
    if (!f->fontFamily.isEmpty())
        dialog.font->setCurrentFont(QFont(f->fontFamily));
    // findData answers -1 for a weight that is not listed, and max turns that into entry 0. A
    // field with weight 350 therefore opens on the first entry, and apply sends no FontWeight for
    // it.
    dialog.weight->setCurrentIndex(std::max(0, dialog.weight->findData(f->fontWeight)));
    dialog.style->setCurrentIndex(f->italic ? 1 : 0);
    dialog.underline->setChecked(f->underline);
    dialog.strikeout->setChecked(f->strikeout);
    // A size of 1 or more is the field's own; below that the template's size is shown. With
    // fontSize 0, a template size of 200 shows as 144, and a field that no template element is
    // bound to shows 40.
    dialog.size->setValue(f->fontSize >= 1 ? f->fontSize : std::clamp(templateSize(*input(), f->name), 8, 144));
    dialog.spacing->setValue(f->lineSpacing);
    dialog.exec();
}

void TitleEditor::pickColour()
{
    const TitleField* f = field();
    if (!f)
        return;
    // Copied before the colour dialog opens, because f must not be read after its event loop has
    // run. The kind then decides which function is called.
    const TitleFieldKind kind = f->kind;
    // A field without a colour of its own starts the dialog at white.
    const QColor start = f->colour.isValid() ? f->colour : QColor(Qt::white);
    const QColor colour = QColorDialog::getColor(start, this, tr("색"), QColorDialog::ShowAlphaChannel);
    // getColor answers an invalid colour when the operator cancels, so nothing is sent then.
    if (!colour.isValid())
        return;
    // HexArgb puts the alpha first: half-transparent red is sent as #80ff0000. A field of another
    // kind gets no call.
    if (kind == TitleFieldKind::Text)
        dispatchField(QStringLiteral("SetTextColour"), colour.name(QColor::HexArgb));
    else if (kind == TitleFieldKind::Colour)
        dispatchField(QStringLiteral("SetColor"), colour.name(QColor::HexArgb));
    showField();
}

void TitleEditor::openTickerDialog()
{
    const TitleField* f = fieldOfKind(int(TitleFieldKind::Text));
    if (!f)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("티커"));
    auto* form = new QFormLayout(&dialog);
    auto* speed = new QComboBox(&dialog);
    // Editable, so the list from 1 to 20 is only a set of suggestions: a stored speed of 35 can be
    // shown, and other numbers can be typed.
    speed->setEditable(true);
    for (int n = 1; n <= 20; ++n)
        speed->addItem(QString::number(n));
    speed->setCurrentText(QString::number(f->tickerSpeed));
    form->addRow(tr("속도"), speed);
    auto* direction = new QComboBox(&dialog);
    direction->addItem(tr("왼쪽"), QStringLiteral("Left"));
    direction->addItem(tr("오른쪽"), QStringLiteral("Right"));
    direction->addItem(tr("위"), QStringLiteral("Top"));
    direction->addItem(tr("아래"), QStringLiteral("Bottom"));
    // A direction that is not in the list falls back to the first entry, Left.
    direction->setCurrentIndex(std::max(0, direction->findData(f->tickerDirection)));
    form->addRow(tr("방향"), direction);
    auto* type = new QComboBox(&dialog);
    type->addItem(tr("바꾸기 (처음부터 다시)"), QStringLiteral("Replace"));
    type->addItem(tr("이어 붙이기"), QStringLiteral("Add"));
    type->setCurrentIndex(f->tickerType ? 1 : 0);
    form->addRow(tr("종류"), type);
    form->addRow(okCancelButtons(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString text = speed->currentText();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Always yields a whole number from 0 to 1e15. 2.5 rounds to 3, -4 becomes 0, and text that is
    // no number, as well as inf or nan, gives 0. The upper cap is applied before llround, whose
    // result is undefined for values beyond its range.
    const qint64 rounded = ok && std::isfinite(number) ? std::max<qint64>(0, std::llround(std::min(number, 1e15))) : 0;
    dispatchField(QStringLiteral("SetTickerSpeed"), QString::number(rounded));
    dispatchField(QStringLiteral("SetTitleProperty"),
                  QStringLiteral("TickerDirection,%1").arg(direction->currentData().toString()));
    dispatchField(QStringLiteral("SetTitleProperty"),
                  QStringLiteral("TickerType,%1").arg(type->currentData().toString()));
}

void TitleEditor::openDataSourceDialog()
{
    // Binds the selected field to a data source cell; whatever the answer,
    // the field shows what the engine holds afterwards.
    if (selected_.isEmpty())
        return;
    // Takes the input key and the field name rather than a pointer to the field, and works for a
    // field of any kind.
    DataSourceMappingDialog dialog(context_, inputKey_, selected_, this);
    dialog.exec();
    showField();
}

void TitleEditor::openCountdownDialog()
{
    const TitleField* f = fieldOfKind(int(TitleFieldKind::Text));
    if (!f)
        return;
    // A reference into the engine's field, so it is read only while the form is being filled,
    // before exec().
    const CountdownState& countdown = f->countdown;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("카운트다운 설정"));
    auto* form = new QFormLayout(&dialog);
    auto* duration = new QTimeEdit(&dialog);
    duration->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // A countdown that is not enabled opens with a length of 00:00:00, whatever duration it holds.
    duration->setTime(timeOf(countdown.enabled ? countdown.duration : 0));
    form->addRow(tr("길이"), duration);
    auto* stop = new QTimeEdit(&dialog);
    stop->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    stop->setTime(timeOf(countdown.stop));
    auto* stopLabel = new QLabel(&dialog);
    form->addRow(stopLabel, stop);
    auto* format = new QComboBox(&dialog);
    format->addItems({QStringLiteral("HH:mm:ss"), QStringLiteral("mm:ss"), QStringLiteral("ss"), QStringLiteral("HH"),
                      QStringLiteral("mm")});
    format->setCurrentIndex(std::max(0, format->findText(countdown.format)));
    form->addRow(tr("표시 형식"), format);
    auto* reverse = new QCheckBox(tr("거꾸로 (카운트업)"), &dialog);
    reverse->setChecked(countdown.reverse);
    form->addRow(reverse);
    auto* shown = new QCheckBox(&dialog);
    shown->setChecked(countdown.showWhenStopped);
    form->addRow(shown);
    auto* now = new QLabel(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), &dialog);
    // Greyed out as a reference for choosing the stop time. It shows the time at which the dialog
    // opened and does not tick.
    now->setEnabled(false);
    form->addRow(tr("현재 시각"), now);
    form->addRow(okCancelButtons(&dialog));
    // Captures the widget pointers by value. The check box text previews the chosen length in the
    // chosen format, and the label of the second time follows the direction: start time when
    // counting up, stop time otherwise.
    const auto relabel = [=] {
        shown->setText(tr("정지 중에 %1 표시")
                           .arg(titletext::formatSpan(duration->time().msecsSinceStartOfDay(), format->currentText())));
        stopLabel->setText(reverse->isChecked() ? tr("시작 시각") : tr("정지 시각"));
    };
    // Called once by hand, since the check box and the label were created without text and no
    // signal has fired yet.
    relabel();
    connect(duration, &QTimeEdit::timeChanged, &dialog, relabel);
    connect(format, &QComboBox::currentIndexChanged, &dialog, relabel);
    connect(reverse, &QCheckBox::toggled, &dialog, relabel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto send = [this](const QString& property, const QString& value) {
        dispatchField(QStringLiteral("SetTitleProperty"), property + QLatin1Char(',') + value);
    };
    const QString hms = QStringLiteral("HH:mm:ss");
    // Both times are sent as HH:mm:ss whatever display format is chosen; that choice travels
    // separately as CountdownFormat. A length of 90 minutes is 5,400,000 ms here, even when the
    // display shows only seconds.
    send(QStringLiteral("CountdownDuration"), titletext::formatSpan(duration->time().msecsSinceStartOfDay(), hms));
    send(QStringLiteral("CountdownStopTime"), titletext::formatSpan(stop->time().msecsSinceStartOfDay(), hms));
    send(QStringLiteral("CountdownFormat"), format->currentText());
    send(QStringLiteral("CountdownReverse"), truth(reverse->isChecked()));
    send(QStringLiteral("CountdownShowWhenStopped"), truth(shown->isChecked()));
    showField();
}

} // namespace tolv::ui
