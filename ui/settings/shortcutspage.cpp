// The settings window's shortcuts page: the table of the window's shortcut
// list with its filter, order, edit, duplicate and delete buttons and the
// "찾기" request that selects the row of a pressed control.
#include "ui/settings/settingsdialog.h"

#include "control/devices/gamepad.h"
#include "control/devices/midi.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/settings/shortcutdialog.h"
#include "ui/settings/shortcutpad.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

enum Filter { All = 0, Keyboard = 1, Midi = 2, ControlSurface = 3, Joystick = 4 };

bool shownBy(int filter, const QString& key)
{
    const bool midi = control::midi::isMidiKey(key);
    const bool pad = control::gamepad::isJoystickKey(key);
    switch (filter) {
    case All:
        return true;
    case Keyboard:
        return !midi && !pad;
    case Midi:
        return midi;
    case Joystick:
        return pad;
    default:
        return false;
    }
}

QString inputText(const Engine& engine, const QString& input)
{
    const QUuid key = QUuid::fromString(input);
    if (!key.isNull()) {
        const int number = engine.numberOf(key);
        const InputItem* item = number > 0 ? engine.inputAt(number) : nullptr;
        if (item)
            return QStringLiteral("%1 %2").arg(number).arg(item->title);
        return SettingsDialog::tr("(없는 입력)");
    }
    if (input.isEmpty())
        return SettingsDialog::tr("미리보기");
    return input;
}

} // namespace

QWidget* SettingsDialog::pageShortcuts()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("shortcutsPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 12, 16, 12);

    auto* top = new QHBoxLayout;
    auto* group = new QButtonGroup(page);
    group->setExclusive(true);
    const QStringList filters{tr("모두"), tr("키보드"), QStringLiteral("MIDI"), tr("컨트롤 서피스"), tr("조이스틱")};
    for (int id = 0; id < filters.size(); ++id) {
        auto* button = new QPushButton(filters.at(id));
        button->setObjectName(QStringLiteral("shortcutFilter%1").arg(id));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setChecked(id == All);
        button->setEnabled(id != ControlSurface);
        group->addButton(button, id);
        top->addWidget(button);
    }
    top->addStretch(1);
    findButton_ = new QPushButton(tr("찾기"));
    findButton_->setObjectName(QStringLiteral("findShortcut"));
    findButton_->setAutoDefault(false);
    findButton_->setToolTip(tr("MIDI·게임 컨트롤러의 컨트롤을 누르면 그 컨트롤을 쓰는 단축키 줄을 고릅니다"));
    top->addWidget(findButton_);
    layout->addLayout(top);

    shortcutTable_ = new QTableWidget(0, 6);
    shortcutTable_->setObjectName(QStringLiteral("shortcutTable"));
    shortcutTable_->setHorizontalHeaderLabels({tr("키"), tr("기능"), tr("입력"), tr("값"), tr("시간"), tr("범위")});
    shortcutTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    shortcutTable_->verticalHeader()->hide();
    shortcutTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    shortcutTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    shortcutTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(shortcutTable_, 1);

    auto* bottom = new QHBoxLayout;
    auto button = [bottom](const QString& text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    QPushButton* up = button(QStringLiteral("▲"), "shortcutUp");
    QPushButton* down = button(QStringLiteral("▼"), "shortcutDown");
    up->setToolTip(tr("위로"));
    down->setToolTip(tr("아래로"));
    QPushButton* add = button(tr("추가"), "shortcutAdd");
    QPushButton* edit = button(tr("편집"), "shortcutEdit");
    QPushButton* duplicate = button(tr("복제"), "shortcutDuplicate");
    QPushButton* remove = button(tr("삭제"), "shortcutDelete");
    QPushButton* midi = button(tr("MIDI 설정"), "midiSettings");
    button(tr("템플릿"), "shortcutTemplates")->setEnabled(false);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    layout->addWidget(makeSettingsNote(tr("출하 상태에는 단축키가 없습니다. MIDI 장치는 'MIDI 설정'에서 켜고, 단축키 창의 "
                                          "'찾기'로 컨트롤을 지정합니다. X-Keys 채널 매핑과 템플릿은 아직 없습니다.")));

    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        shortcutFilter_ = id;
        refreshShortcutTable();
    });
    auto select = [this](int row) {
        shortcutTable_->selectRow(row);
        shortcutTable_->setCurrentCell(row, 0);
    };
    connect(up, &QPushButton::clicked, this, [this, select] {
        const int c = shortcutTable_->currentRow();
        if (c <= 0 || c >= shortcuts_.size())
            return;
        shortcuts_.swapItemsAt(c, c - 1);
        refreshShortcutTable();
        select(c - 1);
    });
    connect(down, &QPushButton::clicked, this, [this, select] {
        const int c = shortcutTable_->currentRow();
        if (c < 0 || c + 1 >= shortcuts_.size())
            return;
        shortcuts_.swapItemsAt(c, c + 1);
        refreshShortcutTable();
        select(c + 1);
    });
    connect(add, &QPushButton::clicked, this, [this] { editShortcut(-1); });
    connect(edit, &QPushButton::clicked, this, [this] { editShortcut(shortcutTable_->currentRow()); });
    connect(shortcutTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editShortcut(row); });
    connect(duplicate, &QPushButton::clicked, this, [this, select] {
        const int c = shortcutTable_->currentRow();
        if (c < 0 || c >= shortcuts_.size())
            return;
        shortcuts_.insert(c + 1, shortcuts_.at(c));
        refreshShortcutTable();
        select(c + 1);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int c = shortcutTable_->currentRow();
        if (c < 0 || c >= shortcuts_.size())
            return;
        shortcuts_.removeAt(c);
        refreshShortcutTable();
    });
    connect(midi, &QPushButton::clicked, this, [this] {
        if (control_.openMidiSettings)
            control_.openMidiSettings(this);
    });
    connect(findButton_, &QPushButton::clicked, this, [this, select] {
        QPointer<QPushButton> findButton(findButton_);
        const bool asked = findRequest_.start([this, findButton, select](const QString& key) {
            if (!findButton)
                return;
            findButton->setText(tr("찾기"));
            for (int i = 0; i < shortcuts_.size(); ++i) {
                if (shortcuts_.at(i).key.startsWith(key, Qt::CaseInsensitive)) {
                    select(i);
                    return;
                }
            }
        });
        if (asked)
            findButton_->setText(tr("누르세요..."));
    });
    return page;
}

void SettingsDialog::refreshShortcutTable()
{
    // The page fills its table when it is built.
    if (!shortcutTable_)
        return;
    shortcutTable_->setRowCount(int(shortcuts_.size()));
    for (int row = 0; row < shortcuts_.size(); ++row) {
        const Shortcut& shortcut = shortcuts_.at(row);
        const QStringList cells{ShortcutPadDialog::keyLabel(shortcut.key),
                                shortcut.function,
                                inputText(engine_, shortcut.input),
                                shortcut.value,
                                QString::number(shortcut.duration),
                                shortcut.presetOnly ? tr("이 프리셋") : tr("전역")};
        for (int column = 0; column < cells.size(); ++column)
            shortcutTable_->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        shortcutTable_->setRowHidden(row, !shownBy(shortcutFilter_, shortcut.key));
    }
}

void SettingsDialog::editShortcut(int index)
{
    if (index >= shortcuts_.size())
        return;
    Shortcut start;
    if (index >= 0)
        start = shortcuts_.at(index);
    ShortcutDialog dialog(start, engine_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Shortcut edited = dialog.result();
    if (edited.key.isEmpty() || edited.function.isEmpty())
        return;
    if (index < 0)
        shortcuts_.append(edited);
    else
        shortcuts_[index] = edited;
    refreshShortcutTable();
}

} // namespace tolv::ui
