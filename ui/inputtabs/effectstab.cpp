/*
 * Edits one input's effect chain through numbered text commands and never changes an effect
 * directly. The list row ties everything together: row + 1 is the effect's number in a command,
 * and the row itself indexes the input's effect list. User actions go through call() or setProp()
 * to the engine, while refresh() copies the engine's state back into the list and the controls.
 * Handlers check the refreshing flag, so that values written by a refresh are not sent back as
 * edits.
 */
#include "ui/inputtabs/effectstab.h"

#include "engine/engine.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The list's text of an effect: its name, or its type's label where the name
// is empty or one of the default names.
QString effectLabel(const InputEffect& effect)
{
    const QString& name = effect.name;
    // The match is exact and does not look at which type the default name belongs to: a mask named
    // "LUT" counts as standard and is labelled as a mask by the switch below.
    const bool standard = name.isEmpty() || name == QLatin1String("Gaussian Blur") || name == QLatin1String("LUT")
                          || name == QLatin1String("Alpha Mask") || name == InputEffect::typeName(effect.type);
    if (!standard)
        return name;
    switch (effect.type) {
    case InputEffectType::GaussianBlur:
        return QObject::tr("가우시안 블러");
    case InputEffectType::LUT:
        return QStringLiteral("LUT");
    case InputEffectType::AlphaMask:
        return QObject::tr("알파 마스크");
    }
    return QString();
}

} // namespace

// The output size is read once here. The slider ranges below and the conversions in refresh() both
// use this copy, so they agree with each other.
EffectsTab::EffectsTab(Engine& engine, const QUuid& input, QWidget* parent)
    : VideoTab(engine, input, parent)
    , output_(engine.settings().display.outputSize)
{
    setObjectName(QStringLiteral("darkTab"));
    // A QWidget subclass with its own meta-object paints a style sheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(videoDarkSheet()
                  + QStringLiteral("QTabWidget::pane { border: 1px solid #30363d; }QTabBar::tab { background: #2b3036; "
                                   "color: #e8eaed; padding: 4px 14px; }QTabBar::tab:selected { background: %1; }")
                        .arg(QStringLiteral("#7132f5")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 28, 12, 8);
    auto* grid = new QGridLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("effectList"));
    list_->setFixedSize(470, 180);
    list_->setToolTip(tr("위에서 아래 순서로 처리합니다. 눈(체크) = 켜기/끄기, 두 번 누르면 이름 바꾸기"));
    grid->addWidget(list_, 0, 0, 3, 1);
    auto* buttons = new QHBoxLayout;
    const auto bigButton = [this](const QString& text, const QString& tip, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(34, 34);
        b->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; padding: 0;"));
        b->setToolTip(tip);
        return b;
    };
    add_ = bigButton(QStringLiteral("+"), tr("효과 추가"), "effectAdd");
    remove_ = bigButton(QStringLiteral("-"), tr("고른 효과 지우기"), "effectRemove");
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0);
    up_ = new QPushButton(QStringLiteral("▲"), this);
    up_->setObjectName(QStringLiteral("effectUp"));
    up_->setToolTip(tr("위로"));
    up_->setFixedSize(30, 30);
    down_ = new QPushButton(QStringLiteral("▼"), this);
    down_->setObjectName(QStringLiteral("effectDown"));
    down_->setToolTip(tr("아래로"));
    down_->setFixedSize(30, 30);
    grid->addWidget(up_, 0, 1, Qt::AlignBottom);
    grid->addWidget(down_, 1, 1, Qt::AlignTop);
    grid->setRowStretch(4, 1);
    row->addLayout(grid);
    row->addSpacing(12);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("effectPages"));
    auto* properties = new QWidget(pages_);
    auto* propertiesColumn = new QVBoxLayout(properties);
    // Strength and file each get a row widget of their own, so refresh() can hide a whole row,
    // label included, by the effect's type.
    strengthRow_ = new QWidget(properties);
    auto* strengthLayout = new QHBoxLayout(strengthRow_);
    strengthLayout->setContentsMargins(0, 0, 0, 0);
    strengthLayout->addWidget(new QLabel(tr("강도"), strengthRow_));
    strength_ = new ValueSlider(0, 1, 2, strengthRow_);
    strength_->setObjectName(QStringLiteral("effectStrength"));
    strengthLayout->addWidget(strength_, 1);
    auto* strengthReset = new QPushButton(tr("초기화"), strengthRow_);
    strengthReset->setObjectName(QStringLiteral("effectStrengthReset"));
    strengthLayout->addWidget(strengthReset);
    propertiesColumn->addWidget(strengthRow_);
    fileRow_ = new QWidget(properties);
    auto* fileLayout = new QHBoxLayout(fileRow_);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(new QLabel(tr("파일"), fileRow_));
    fileName_ = new QLabel(fileRow_);
    fileName_->setObjectName(QStringLiteral("effectFile"));
    fileName_->setMinimumWidth(200);
    fileLayout->addWidget(fileName_, 1);
    auto* browseButton = new QPushButton(tr("찾아보기..."), fileRow_);
    browseButton->setObjectName(QStringLiteral("effectBrowse"));
    fileLayout->addWidget(browseButton);
    propertiesColumn->addWidget(fileRow_);
    auto* note = new QLabel(
        tr("블러는 다른 설정을 바꿀 때 잠깐 풀릴 수 있으니 얼굴 등 민감한 부분을 가리는 데 믿지 마세요."), properties);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #8d959e;"));
    propertiesColumn->addWidget(note);
    propertiesColumn->addStretch(1);
    pages_->addTab(properties, tr("속성"));

    auto* areaPage = new QWidget(pages_);
    auto* areaGrid = new QGridLayout(areaPage);
    const char* const names[4] = {"X1", "Y1", "X2", "Y2"};
    // Even indexes are horizontal and odd ones vertical. The order X1, Y1, X2, Y2 must match the
    // values array in refresh(), which fills area_ by the same index.
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = i % 2 == 0;
        const int span = horizontal ? output_.width() : output_.height();
        areaGrid->addWidget(new QLabel(QLatin1String(names[i]), areaPage), i, 0);
        auto* slider = new ValueSlider(0, span, 0, areaPage);
        slider->setObjectName(QStringLiteral("effectCrop") + QLatin1String(names[i]));
        const QString property = QStringLiteral("Crop") + QLatin1String(names[i]);
        connect(slider, &ValueSlider::valueEdited, this, [this, property, span](double v) {
            // The slider works in pixels, the command in fractions of the output: 480 on a width
            // of 1920 is sent as 0.25. The lower bound of 1 keeps an empty output size from
            // causing a division by zero.
            setProp(property, QString::number(v / std::max(span, 1), 'g', 8));
        });
        areaGrid->addWidget(slider, i, 1);
        area_.append(slider);
    }
    areaGrid->setRowStretch(4, 1);
    pages_->addTab(areaPage, tr("적용 영역"));
    row->addWidget(pages_, 1);

    // The menu is a child of the add button and is deleted with it; popup() returns at once, so
    // the menu has to outlive the click handler.
    auto* menu = new QMenu(add_);
    connect(menu->addAction(tr("가우시안 블러")), &QAction::triggered, this,
            [this] { add(QStringLiteral("GaussianBlur")); });
    connect(menu->addAction(QStringLiteral("LUT")), &QAction::triggered, this, [this] { add(QStringLiteral("LUT")); });
    connect(menu->addAction(tr("알파 마스크")), &QAction::triggered, this, [this] { add(QStringLiteral("AlphaMask")); });
    connect(add_, &QPushButton::clicked, this, [this, menu] { menu->popup(add_->mapToGlobal(add_->rect().bottomLeft())); });
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (current() > 0)
            call(QStringLiteral("RemoveInputEffect"), QString::number(current()));
    });
    connect(up_, &QPushButton::clicked, this, [this] { move(true); });
    connect(down_, &QPushButton::clicked, this, [this] { move(false); });
    // A new current row means the controls must show another effect, so the whole page is
    // refreshed. The guard keeps a refresh from starting another one.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing)
            doRefresh();
    });
    // itemChanged fires for text changes as well as ticks, so changes made during a refresh must
    // be ignored. The number comes from the changed item, not from the current row: unticking the
    // third row sends "3,Enabled,False" whichever row is current.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (refreshing)
            return;
        call(QStringLiteral("SetInputEffect"), QStringLiteral("%1,Enabled,%2")
                                                   .arg(list_->row(item) + 1)
                                                   .arg(item->checkState() == Qt::Checked ? QStringLiteral("True")
                                                                                          : QStringLiteral("False")));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, &EffectsTab::rename);
    connect(strength_, &ValueSlider::valueEdited, this,
            [this](double v) { setProp(QStringLiteral("Strength"), QString::number(v, 'g', 6)); });
    connect(strengthReset, &QPushButton::clicked, this, [this] {
        const InputItem* input = this->engine().input(key());
        const int n = current();
        // The row is checked against the engine's list as well, because that list can have become
        // shorter since the last refresh.
        if (!input || n < 1 || n > input->video.effects.size())
            return;
        // The reset value depends on the type: 0.1 for a blur, 1 for the others.
        const bool blur = input->video.effects.at(n - 1).type == InputEffectType::GaussianBlur;
        setProp(QStringLiteral("Strength"), blur ? QStringLiteral("0.1") : QStringLiteral("1"));
    });
    connect(browseButton, &QPushButton::clicked, this, &EffectsTab::browse);
}

int EffectsTab::current() const
{
    // currentRow() is -1 without a selection, which gives 0; the first row gives 1.
    return list_->currentRow() + 1;
}

void EffectsTab::setProp(const QString& name, const QString& value)
{
    if (current() < 1 || refreshing)
        return;
    // Name and value are filled in by one two-argument arg() call, so a "%1" inside a file path
    // stays as it is. With the second row current, a strength of 0.1 becomes "2,Strength,0.1".
    call(QStringLiteral("SetInputEffect"), QStringLiteral("%1,%2,%3").arg(current()).arg(name, value));
}

void EffectsTab::add(const QString& type)
{
    if (!call(QStringLiteral("AddInputEffect"), type).ok)
        return;
    // The refresh has to come first, since the new row does not exist before it. Selecting the
    // last row relies on the engine adding new effects at the end.
    doRefresh();
    list_->setCurrentRow(list_->count() - 1);
}

void EffectsTab::move(bool up)
{
    const int row = list_->currentRow();
    // Ignores a missing selection, the first row going up and the last row going down.
    if (row < 0 || (up && row < 1) || (!up && row >= list_->count() - 1))
        return;
    const QString direction = up ? QStringLiteral("Up") : QStringLiteral("Down");
    if (!call(QStringLiteral("MoveInputEffect"), QStringLiteral("%1,%2").arg(row + 1).arg(direction)).ok)
        return;
    // refresh() keeps the row number, not the effect, so the selection is moved by hand to follow
    // the effect: moving row 2 up sends "3,Up" and then selects row 1.
    doRefresh();
    list_->setCurrentRow(up ? row - 1 : row + 1);
}

void EffectsTab::rename(QListWidgetItem* item)
{
    // Row and text are taken before the prompt opens, so the item pointer is not needed after it;
    // refresh() may delete items.
    const int row = list_->row(item);
    QString text = item->text();
    if (!askText(this, tr("효과 이름"), tr("이름"), &text))
        return;
    text = text.trimmed();
    // A blank answer leaves the old name in place.
    if (text.isEmpty())
        return;
    call(QStringLiteral("SetInputEffect"), QStringLiteral("%1,Name,%2").arg(row + 1).arg(text));
}

void EffectsTab::browse()
{
    const InputItem* input = engine().input(key());
    const int n = current();
    if (!input || n < 1 || n > input->video.effects.size())
        return;
    const InputEffect& effect = input->video.effects.at(n - 1);
    // The browse button's row is hidden for a blur, so from that button the second filter serves
    // masks.
    const QString filter = effect.type == InputEffectType::LUT ? tr("LUT (*.cube *.png)") : tr("PNG 마스크 (*.png)");
    const QString folder = effect.file.isEmpty() ? QString() : QFileInfo(effect.file).absolutePath();
    const QString chosen = chooseFile(this, tr("파일 고르기"), folder, filter, false);
    // An empty result means that no file was chosen, and the effect keeps its present one.
    if (!chosen.isEmpty())
        setProp(QStringLiteral("File"), chosen);
}

// Updates existing rows in place and only adds or deletes the difference. The controls are then
// filled from the row that ends up current.
void EffectsTab::refresh()
{
    const QList<InputEffect>& effects = engine().input(key())->video.effects;
    const int noted = list_->currentRow();
    {
        // Silences the list widget's signals while its rows change, so neither the tick handler
        // nor the row handler runs. The view still repaints, because it listens to the model,
        // which is not blocked.
        const QSignalBlocker blocker(list_);
        // takeItem() gives up ownership of the item, so it has to be deleted here.
        while (list_->count() > effects.size())
            delete list_->takeItem(list_->count() - 1);
        for (int i = 0; i < effects.size(); ++i) {
            // An item constructed with the list as its parent is appended to it at once.
            QListWidgetItem* item = i < list_->count() ? list_->item(i) : new QListWidgetItem(list_);
            // The items are not editable in place; a double click opens the prompt in rename()
            // instead.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(effects.at(i).enabled ? Qt::Checked : Qt::Unchecked);
            item->setText(effectLabel(effects.at(i)));
        }
        // Without an earlier selection the first effect is chosen. Otherwise the row is kept but
        // clamped: row 3 with two effects left becomes 1, and an empty list gives -1.
        int row = noted < 0 && !effects.isEmpty() ? 0 : noted;
        row = std::min(row, int(effects.size()) - 1);
        list_->setCurrentRow(row);
    }
    const int row = list_->currentRow();
    const bool any = row >= 0;
    pages_->setEnabled(any);
    remove_->setEnabled(any);
    up_->setEnabled(row >= 1);
    // With no effect there is nothing to read below, so the function stops here; the sliders keep
    // their last values on the disabled pages.
    if (!any) {
        down_->setEnabled(false);
        fileName_->clear();
        return;
    }
    down_->setEnabled(row + 1 < effects.size());
    const InputEffect& effect = effects.at(row);
    // A blur shows only the strength, a mask only the file, and a LUT both.
    strengthRow_->setVisible(effect.type != InputEffectType::AlphaMask);
    fileRow_->setVisible(effect.type != InputEffectType::GaussianBlur);
    // A slider the user is working on is not overwritten, or a refresh would pull it away from the
    // value being set.
    if (!strength_->isEditing())
        strength_->setValue(effect.strength);
    fileName_->setText(effect.file.isEmpty() ? tr("없음") : QFileInfo(effect.file).fileName());
    fileName_->setToolTip(effect.file);
    // The reverse of the division in the constructor: 0.25 on a width of 1920 shows as 480.
    const double values[4] = {effect.cropX1 * output_.width(), effect.cropY1 * output_.height(),
                              effect.cropX2 * output_.width(), effect.cropY2 * output_.height()};
    for (int i = 0; i < 4; ++i) {
        if (!area_.at(i)->isEditing())
            area_.at(i)->setValue(values[i]);
    }
}

} // namespace tolv::ui

#include "moc_effectstab.cpp"
