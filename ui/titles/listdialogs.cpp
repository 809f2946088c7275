// The list editor of a list input and the slideshow settings of a photos or
// presentation input. Neither keeps a copy of the list: every action is a
// named function on the input (origin Operator, results not shown), and
// what they show is read from the engine.
#include "ui/titles/titleui.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tolv::ui::titleui {

namespace {

// Spells a switch the way SetListProperty gets it here, as in "AutoNext,True".
QString truth(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The list editor: the entries of one list input in play order, with the
// buttons that reorder, add, remove, shuffle, export, play out and switch
// the list. It refreshes on every state change of the engine and closes
// once its input is gone.
class ListEditorDialog final : public QDialog {
public:
    // The class has no Q_OBJECT, so the inherited tr would search under QDialog's context. This
    // one hides it and names the dialog's own context, which the translation files must match.
    static QString tr(const char* text, const char* disambiguation = nullptr)
    {
        return QCoreApplication::translate("tolv::ui::titleui::ListEditorDialog", text, disambiguation);
    }

    // Builds and connects the widgets but leaves them empty; refresh must run once before the
    // dialog shows anything of the input.
    ListEditorDialog(Engine& engine, const QUuid& key, QWidget* parent)
        : QDialog(parent)
        , engine_(engine)
        , key_(key)
    {
        // Closing deletes the dialog, so a pointer to it is valid only until then.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(620, 440);
        auto* layout = new QVBoxLayout(this);
        auto* upper = new QHBoxLayout;
        entries_ = new QListWidget(this);
        entries_->setObjectName(QStringLiteral("listEntries"));
        upper->addWidget(entries_, 1);
        auto* column = new QVBoxLayout;
        // Adds a button to the right-hand column and returns it, so that the arrow buttons can be
        // given a tooltip in the same statement.
        auto button = [this, column](const QString& text, auto handler) {
            auto* b = new QPushButton(text, this);
            column->addWidget(b);
            connect(b, &QPushButton::clicked, this, handler);
            return b;
        };
        button(QStringLiteral("▲"), [this] { moveCurrent(-1); })->setToolTip(tr("위로"));
        button(QStringLiteral("▼"), [this] { moveCurrent(1); })->setToolTip(tr("아래로"));
        button(tr("추가"), [this] { addFiles(); });
        button(tr("제거"), [this] {
            // currentRow is -1 when nothing is chosen, in which case nothing is sent. Rows count
            // from 0 and the list functions from 1, so row 0 removes entry "1".
            const int r = entries_->currentRow();
            if (r >= 0)
                send(QStringLiteral("ListRemove"), QString::number(r + 1));
        });
        button(tr("섞기"), [this] { send(QStringLiteral("ListShuffle")); });
        button(tr("내보내기"), [this] { exportList(); });
        column->addStretch();
        upper->addLayout(column);
        layout->addLayout(upper, 1);

        auto* lower = new QHBoxLayout;
        auto* play = new QPushButton(tr("송출", "list editor: play the selected item and send the input to Output"), this);
        play->setToolTip(tr("고른 항목을 불러 재생하고, 이 입력이 출력에 없으면 출력으로 보냅니다"));
        // The highlight goes first so that the play-out that follows applies to the chosen row.
        // With no row chosen, the play-out is sent alone.
        connect(play, &QPushButton::clicked, this, [this] {
            const int r = entries_->currentRow();
            if (r >= 0)
                send(QStringLiteral("ListItemHighlight"), QString::number(r + 1));
            send(QStringLiteral("ListPlayOut"));
        });
        lower->addWidget(play);
        auto toggle = [this, lower](const QString& text) {
            auto* b = new QPushButton(text, this);
            b->setCheckable(true);
            lower->addWidget(b);
            return b;
        };
        autoNext_ = toggle(tr("자동 다음"));
        autoFirst_ = toggle(tr("자동 처음"));
        loop_ = toggle(tr("반복"));
        lower->addStretch();
        layout->addLayout(lower);
        // clicked comes from the operator, not from setChecked, so refresh can set these three
        // buttons without sending a function back. With toggled, each refresh that changed a
        // button would send one.
        connect(autoNext_, &QPushButton::clicked, this, [this](bool on) {
            send(QStringLiteral("SetListProperty"), QStringLiteral("AutoNext,%1").arg(truth(on)));
        });
        connect(autoFirst_, &QPushButton::clicked, this, [this](bool on) {
            send(QStringLiteral("SetListProperty"), QStringLiteral("AutoFirst,%1").arg(truth(on)));
        });
        connect(loop_, &QPushButton::clicked, this,
                [this](bool on) { send(on ? QStringLiteral("LoopOn") : QStringLiteral("LoopOff")); });
        // itemChanged also fires when code changes a row's text, tooltip, font or check mark.
        // updating_ filters out those made by refresh; otherwise showing the engine's state would
        // send it back as commands. What remains is the operator ticking a box.
        connect(entries_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (updating_)
                return;
            const int row = entries_->row(item);
            send(item->checkState() == Qt::Checked ? QStringLiteral("ListItemEnable") : QStringLiteral("ListItemDisable"),
                 QString::number(row + 1));
        });
        connect(entries_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            send(QStringLiteral("SelectIndex"), QString::number(entries_->row(item) + 1));
        });
    }

    // Brings the widgets in line with the engine. Rows are reused while the number of entries
    // stays the same, and values are written only where they differ, because this runs on every
    // state change, including those caused by the dialog's own calls.
    void refresh()
    {
        const InputItem* input = engine_.input(key_);
        // The input is looked up afresh on each run, so a removed input shows up as null here;
        // returning at once keeps the code below from using it.
        if (!input) {
            close();
            return;
        }
        setWindowTitle(tr("목록 편집: %1").arg(input->title));
        updating_ = true;
        // Has to be read before the clear below, which resets the current row to -1.
        const int remembered = entries_->currentRow();
        const int n = int(input->listItems.size());
        if (entries_->count() != n)
            entries_->clear();
        for (int i = 0; i < n; ++i) {
            // After a clear there is no item at i. A new item made with the list as parent appends
            // itself, and since i rises from 0 it lands at row i.
            QListWidgetItem* row = entries_->item(i);
            if (!row)
                row = new QListWidgetItem(entries_);
            const QString& path = input->listItems[i];
            const QString name = QFileInfo(path).fileName();
            if (row->text() != name)
                row->setText(name);
            const QString tip = QDir::toNativeSeparators(path);
            if (row->toolTip() != tip)
                row->setToolTip(tip);
            if (!(row->flags() & Qt::ItemIsUserCheckable))
                row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // listEnabled may be shorter than listItems, and entries beyond its end count as
            // enabled: with three items and two flags, the third is checked.
            const bool enabled = i >= input->listEnabled.size() || input->listEnabled[i];
            const Qt::CheckState state = enabled ? Qt::Checked : Qt::Unchecked;
            // A new item has no check state stored, yet checkState already reads Unchecked.
            // Without the isValid test a disabled entry would look up to date and never get its
            // check box.
            if (row->checkState() != state || !row->data(Qt::CheckStateRole).isValid())
                row->setCheckState(state);
            QFont font = row->font();
            // The selected entry of the input is drawn bold. It is separate from the current row,
            // which is the operator's choice for the buttons.
            const int weight = i == input->listSelected ? 700 : 400;
            if (font.weight() != QFont::Weight(weight)) {
                font.setWeight(QFont::Weight(weight));
                row->setFont(font);
            }
        }
        // The row is clamped to the list as it is now: with row 4 remembered and four entries
        // left, row 3 becomes current. An empty list gives -1, which means no current row.
        if (remembered >= 0)
            entries_->setCurrentRow(std::min(remembered, n - 1));
        autoNext_->setChecked(input->autoNext);
        autoFirst_->setChecked(input->autoFirst);
        loop_->setChecked(input->loop);
        updating_ = false;
    }

private:
    // Every action of the dialog goes through here, addressed by key, so none depends on a pointer
    // to the input.
    FunctionResult send(const QString& function, const QString& value = QString())
    {
        return callFunction(engine_, function, key_.toString(QUuid::WithoutBraces), value);
    }

    // Moves the current entry one place up (-1) or down (1); the row
    // follows it once the call, and the refresh it caused, returned.
    void moveCurrent(int step)
    {
        const int r = entries_->currentRow();
        const int to = r + step;
        // r needs its own test: with no current row, r is -1 and a step of 1 gives 0, which would
        // pass as a target.
        if (r < 0 || to < 0 || to >= entries_->count())
            return;
        // Both places are sent counting from 1: moving row 2 up sends "3,2".
        send(QStringLiteral("ListMoveItem"), QStringLiteral("%1,%2").arg(r + 1).arg(to + 1));
        // refresh keeps the row number, not the entry, so the selection has to be moved by hand.
        // The count is read again because the list may have changed during the call.
        entries_->setCurrentRow(std::min(to, entries_->count() - 1));
    }

    void addFiles()
    {
        const QStringList files = QFileDialog::getOpenFileNames(
            this, tr("목록에 추가"), QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        // One call per file, in the order the file dialog returned them; a cancelled dialog
        // returns an empty list and nothing is sent.
        for (const QString& file : files)
            send(QStringLiteral("ListAdd"), file);
    }

    void exportList()
    {
        const QString title = tr("목록 내보내기");
        // The list's export adds ".m3u" to a name without a list suffix.
        const QString file = withSaveSuffix(
            this, title,
            QFileDialog::getSaveFileName(this, title,
                                         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                         tr("재생목록 (*.m3u)")),
            {".m3u", ".m3u8"});
        // An empty name means there is no file to write, so no function is sent.
        if (!file.isEmpty())
            send(QStringLiteral("ListExport"), file);
    }

    Engine& engine_;
    QUuid key_;
    QListWidget* entries_ = nullptr;
    QPushButton* autoNext_ = nullptr;
    QPushButton* autoFirst_ = nullptr;
    QPushButton* loop_ = nullptr;
    // True while refresh writes to the rows; the itemChanged handler ignores changes during that
    // time.
    bool updating_ = false;
};

// The slideshow settings: the interval, transition and its length of a
// photos or presentation input, read once at opening; a click on a photo
// selects it at once, OK sends the three settings.
class SlideshowDialog final : public QDialog {
public:
    // Needed for the same reason as in the list editor: without Q_OBJECT the inherited tr would
    // use QDialog's context.
    static QString tr(const char* text)
    {
        return QCoreApplication::translate("tolv::ui::titleui::SlideshowDialog", text);
    }

    // Takes a snapshot of the input and does not follow the engine afterwards. If the input does
    // not exist, the title has no name and the controls keep their initial values.
    SlideshowDialog(Engine& engine, const QUuid& key, QWidget* parent)
        : QDialog(parent)
        , engine_(engine)
        , key_(key)
    {
        const InputItem* input = engine.input(key);
        setWindowTitle(tr("슬라이드쇼 설정: %1").arg(input ? input->title : QString()));
        auto* form = new QFormLayout(this);
        photos_ = new QListWidget(this);
        photos_->setObjectName(QStringLiteral("slideshowPhotos"));
        form->addRow(tr("사진"), photos_);
        interval_ = new QSpinBox(this);
        interval_->setObjectName(QStringLiteral("slideshowInterval"));
        // The range is set before the value, because setValue clamps to the range in force and a
        // new spin box ends at 99. The same order matters for the effect time below.
        interval_->setRange(0, 3600);
        interval_->setSingleStep(1);
        interval_->setSuffix(tr(" 초"));
        // Shown in place of the minimum, so 0 reads as "no automatic advance" while 5 shows as a
        // number with its suffix.
        interval_->setSpecialValueText(tr("자동으로 넘기지 않음"));
        form->addRow(tr("넘김 간격"), interval_);
        effect_ = new QComboBox(this);
        effect_->setObjectName(QStringLiteral("slideshowEffect"));
        // These texts are also the values sent with SetPictureEffect, so they are not translated.
        // Their order is tied to the index chosen when the dialog is filled.
        effect_->addItems({QStringLiteral("Fade"), QStringLiteral("Cut")});
        form->addRow(tr("전환 효과"), effect_);
        duration_ = new QSpinBox(this);
        duration_->setObjectName(QStringLiteral("slideshowDuration"));
        duration_->setRange(0, 60000);
        duration_->setSingleStep(100);
        duration_->setSuffix(tr(" 밀리초"));
        form->addRow(tr("효과 시간"), duration_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(tr("확인"));
        buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
        form->addRow(buttons);
        if (input) {
            for (const QString& path : input->listItems)
                photos_->addItem(QFileInfo(path).fileName());
            // A selection outside the list is ignored, leaving no photo chosen by this code.
            if (input->listSelected >= 0 && input->listSelected < photos_->count())
                photos_->setCurrentRow(input->listSelected);
            interval_->setValue(input->slideSeconds);
            // Anything other than exactly "Cut" is shown as "Fade".
            effect_->setCurrentIndex(input->slideEffect == QLatin1String("Cut") ? 1 : 0);
            duration_->setValue(input->slideEffectMs);
        }
        // Connected after the list was filled, so choosing the initial row above does not send
        // SelectIndex. A photo picked here takes effect immediately, and Cancel does not undo it.
        connect(photos_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0)
                send(QStringLiteral("SelectIndex"), QString::number(row + 1));
        });
        // Sends all three settings whether or not they were changed, then closes with an accepted
        // result. Cancel sends none of them.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            send(QStringLiteral("SetPictureTransition"), QString::number(interval_->value()));
            send(QStringLiteral("SetPictureEffect"), effect_->currentText());
            send(QStringLiteral("SetPictureEffectDuration"), QString::number(duration_->value()));
            accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

private:
    void send(const QString& function, const QString& value)
    {
        callFunction(engine_, function, key_.toString(QUuid::WithoutBraces), value);
    }

    Engine& engine_;
    // The key is kept rather than the input, so the calls do not rely on the input read at opening
    // still being there.
    QUuid key_;
    QListWidget* photos_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QComboBox* effect_ = nullptr;
    QSpinBox* duration_ = nullptr;
};

} // namespace

// Opens the editor without waiting for it. The dialog is the receiver of stateChanged, so the
// connection ends with it, and it deletes itself on closing; callers must not keep the returned
// pointer beyond that.
QDialog* openListEditor(Engine& engine, const QUuid& key, QWidget* parent)
{
    auto* dialog = new ListEditorDialog(engine, key, parent);
    QObject::connect(&engine, &Engine::stateChanged, dialog, &ListEditorDialog::refresh);
    // Fills the dialog before it is shown; the connection alone would leave it empty until the
    // next state change.
    dialog->refresh();
    showActive(dialog);
    return dialog;
}

// Returns the dialog unshown. The caller runs it and deletes it, unless a parent given here does
// so first.
QDialog* createSlideshowDialog(Engine& engine, const QUuid& key, QWidget* parent)
{
    return new SlideshowDialog(engine, key, parent);
}

} // namespace tolv::ui::titleui
