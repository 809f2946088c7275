/*
 * Shows a mix's state in its controls and turns the operator's changes into engine functions. A
 * control's signal leads to call, which dispatches with the mix number; the engine's change
 * signals lead back through followEngine to refresh. The refreshing_ flag breaks that circle, so
 * values written by refresh are not sent back as if the operator had chosen them.
 */
#include "ui/desk/mixcontrolsdialog.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "ui/kit/dialog.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace tolv::ui {

namespace {

// The dialogs openFor made; dead entries are pruned by the next openFor.
QList<QPointer<MixControlsDialog>>& openDialogs()
{
    static QList<QPointer<MixControlsDialog>> dialogs;
    return dialogs;
}

// Used both to store a row's key and to look it up; the two must have the same format or findData
// finds nothing.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

QLabel* busLabel(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    return label;
}

class Opener final : public MixControls {
public:
    void openFor(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        MixControlsDialog::openFor(engine, key, parent);
    }
};

} // namespace

MixControls& MixControlsDialog::opener()
{
    static Opener opener;
    return opener;
}

void MixControlsDialog::openFor(Engine& engine, const QUuid& key, QWidget* parent)
{
    const InputItem* item = engine.input(key);
    if (!item || item->type != InputType::Mix)
        return;
    QList<QPointer<MixControlsDialog>>& dialogs = openDialogs();
    // Pruning comes first, so the loop below can follow each pointer without a null test.
    dialogs.removeIf([](const QPointer<MixControlsDialog>& dialog) { return dialog.isNull(); });
    for (const QPointer<MixControlsDialog>& dialog : dialogs) {
        if (dialog->key_ == key) {
            showActive(dialog);
            return;
        }
    }
    auto* dialog = new MixControlsDialog(engine, key, parent);
    // Set here and not in the constructor, so only dialogs made by openFor delete themselves on
    // closing. Their list entry then turns null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialogs.append(dialog);
    showActive(dialog);
}

MixControlsDialog::MixControlsDialog(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , key_(key)
{
    setModal(false);
    auto* grid = new QGridLayout(this);

    preview_ = new QComboBox(this);
    preview_->setMinimumWidth(240);
    output_ = new QComboBox(this);
    output_->setMinimumWidth(240);
    grid->addWidget(busLabel(QStringLiteral("Preview"), theme::preview(), this), 0, 0);
    grid->addWidget(preview_, 0, 1, 1, 3);
    grid->addWidget(busLabel(QStringLiteral("Output"), theme::program(), this), 1, 0);
    grid->addWidget(output_, 1, 1, 1, 3);

    auto* cut = new QPushButton(tr("컷"), this);
    auto* transition = new QPushButton(tr("전환"), this);
    transition->setToolTip(tr("고른 효과와 시간으로 Preview와 Output을 맞바꿉니다"));
    effect_ = new QComboBox(this);
    for (const QString& name : effects::all()) {
        // Cut has a button of its own. The rows show the label but carry the effect's name, which
        // is what gets sent.
        if (name != QLatin1String("Cut"))
            effect_->addItem(effects::label(name), name);
    }
    duration_ = new QSpinBox(this);
    duration_->setRange(0, 60000);
    duration_->setSuffix(QStringLiteral(" ms"));
    grid->addWidget(cut, 2, 0);
    grid->addWidget(transition, 2, 1);
    grid->addWidget(effect_, 2, 2);
    grid->addWidget(duration_, 2, 3);

    auto* note = new QLabel(tr("믹스는 자동 재생·오디오 자동 믹스·T-바를 쓰지 않습니다."), this);
    note->setStyleSheet(QStringLiteral("color: #8d959e;"));
    grid->addWidget(note, 3, 0, 1, 4);

    const auto inputChosen = [this](QComboBox* box, const QString& function) {
        // Box and function are captured by value because the connection outlives this helper's
        // call. Row 0 is the empty choice and sends nothing.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, function](int index) {
            if (index > 0 && !refreshing_)
                call(function, box->itemData(index).toString(), QString(), QString());
        });
    };
    inputChosen(preview_, QStringLiteral("PreviewInput"));
    inputChosen(output_, QStringLiteral("ActiveInput"));
    connect(cut, &QPushButton::clicked, this, [this] { call(QStringLiteral("Cut"), {}, {}, {}); });
    connect(transition, &QPushButton::clicked, this, [this] { call(QStringLiteral("Transition1"), {}, {}, {}); });
    connect(effect_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !refreshing_)
            call(QStringLiteral("SetTransitionEffect1"), {}, effect_->itemData(index).toString(), {});
    });
    // Fires on Enter or loss of focus rather than at each digit, so typing 1500 sends one call and
    // not also 1, 15 and 150.
    connect(duration_, &QSpinBox::editingFinished, this, [this] {
        if (!refreshing_)
            call(QStringLiteral("SetTransitionDuration1"), {}, QString::number(duration_->value()), {});
    });
    connect(&engine_, &Engine::stateChanged, this, &MixControlsDialog::followEngine);
    connect(&engine_, &Engine::inputsChanged, this, &MixControlsDialog::followEngine);
    // Runs with the signals already connected and relies on refreshing_ to keep this first fill
    // from being sent.
    refresh();
}

void MixControlsDialog::followEngine()
{
    if (engine_.input(key_)) {
        refresh();
        return;
    }
    // Closing moves the focus away from the duration box: its editingFinished
    // must not send for an input that is gone (call finds no mix number).
    close();
}

void MixControlsDialog::refresh()
{
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    refreshing_ = true;
    setWindowTitle(tr("믹스 제어 - %1").arg(item->title));
    const QUuid preview = item->video.mixPreview;
    const QUuid active = item->video.mixActive;
    const QString effect = item->video.mixEffect;
    const int duration = item->video.mixDuration;
    fillInputBox(preview_, preview);
    fillInputBox(output_, active);
    const int index = effect_->findData(effect);
    // An effect without a row, such as Cut, shows the first row instead; nothing is sent to the
    // engine for it.
    effect_->setCurrentIndex(index < 0 ? 0 : index);
    // A value being typed is left alone, or an unrelated engine change would overwrite it halfway.
    if (!duration_->hasFocus())
        duration_->setValue(duration);
    refreshing_ = false;
}

void MixControlsDialog::fillInputBox(QComboBox* box, const QUuid& selected)
{
    // Rebuilding the rows while the list is dropped down would pull them from under the operator.
    // The box catches up at a later refresh.
    if (box->view() && box->view()->isVisible())
        return;
    // Clearing and adding rows moves the current index, which would otherwise signal a choice
    // nobody made. The earlier blocking state is put back at the end.
    const bool blocked = box->blockSignals(true);
    box->clear();
    box->addItem(tr("없음"), QString());
    const QList<InputItem>& inputs = engine_.state().inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        if (inputs[i].key == key_)
            continue;
        // Numbers follow the full input list, not the rows: if this mix is input 2 of 3, the rows
        // after the empty one read 1 and 3.
        box->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(inputs[i].title), keyText(inputs[i].key));
    }
    // No selection, or a key that has no row, falls back to row 0, the empty choice.
    const int index = selected.isNull() ? -1 : box->findData(keyText(selected));
    box->setCurrentIndex(index < 0 ? 0 : index);
    box->blockSignals(blocked);
}

// Counts Mix inputs only: in a list of camera, mix, colour, mix, the last one is "2" although it
// is input 4.
QString MixControlsDialog::mixNumber() const
{
    int count = 0;
    for (const InputItem& item : engine_.state().inputs) {
        if (item.type != InputType::Mix)
            continue;
        ++count;
        if (item.key == key_)
            return QString::number(count);
    }
    return QString();
}

void MixControlsDialog::call(const QString& function, const QString& input, const QString& value,
                             const QString& duration)
{
    // Worked out at each call, because reordering or removing inputs can change the number while
    // the dialog is open.
    const QString mix = mixNumber();
    if (mix.isEmpty())
        return;
    const FunctionResult result = engine_.dispatch(function, input, value, duration, QString(), mix, Origin::Operator);
    setToolTip(result.ok ? QString() : result.message);
}

} // namespace tolv::ui

#include "moc_mixcontrolsdialog.cpp"
