/*
 * Builds the picker page that chooses a built-in virtual set and the menu that operates an input
 * already using one. The page hands its choice on as a text value. The menu turns each camera
 * shot, speed, layer source and visibility into an entry that calls a named function through
 * callFunction. Both look sets up in virtualsets, the page by listing them and the menu by the id
 * stored on the input. The menu is a snapshot: checks and values are fixed while it is built, so
 * it has to be built anew to show a later state.
 */
#include "ui/desk/virtualsetform.h"

#include "engine/engine.h"
#include "extras/virtualsets.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/parts/inputform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Stores each set's id in the item's UserRole, so the visible name can be translated or repeated
// without affecting the value. Selection changes and double clicks are passed on as the base
// form's changed and activated signals.
class VirtualSetForm final : public InputForm {
public:
    explicit VirtualSetForm(QWidget* parent)
        : InputForm(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(40, 6, 10, 10);
        // The context is spelled out because the class has no Q_OBJECT; a plain tr() would look
        // the text up under a base class.
        auto* note = new QLabel(QCoreApplication::translate(
                                    "tolv::ui::VirtualSetForm",
                                    "가상 세트를 고르세요. 진행자(크로마 키 카메라)와 화면 입력은 추가한 뒤 입력 우클릭 > "
                                    "설정에서 정합니다."),
                                this);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("background: #1f4e8c; color: white; padding: 6px;"));
        layout->addWidget(note);

        sets_ = new QListWidget(this);
        sets_->setViewMode(QListView::IconMode);
        sets_->setIconSize(QSize(224, 126));
        sets_->setGridSize(QSize(240, 156));
        sets_->setResizeMode(QListView::Adjust);
        sets_->setMovement(QListView::Static);
        for (const VirtualSetDef& set : virtualsets::builtIn()) {
            // The preview is rendered at 448 x 252, twice the 224 x 126 icon size in each
            // direction, so the icon has spare pixels on high-density screens. Passing sets_ as
            // the parent also appends the item to the list.
            auto* item = new QListWidgetItem(
                QIcon(QPixmap::fromImage(render::virtualSetPreview(set, QSize(448, 252)))), set.name, sets_);
            item->setData(Qt::UserRole, set.id);
        }
        layout->addWidget(sets_, 1);
        connect(sets_, &QListWidget::currentRowChanged, this, &InputForm::changed);
        connect(sets_, &QListWidget::itemDoubleClicked, this, &InputForm::activated);
    }

    QString addInputValue() const override
    {
        const QListWidgetItem* item = sets_->currentItem();
        // With no current item the result is a null string, which tells "nothing chosen" apart
        // from a set.
        return item ? QStringLiteral("VirtualSet|") + item->data(Qt::UserRole).toString() : QString();
    }

    void setValue(const QString& id) override
    {
        // Expects the bare id, without the "VirtualSet|" prefix that addInputValue() puts in
        // front. An id that is not in the list leaves the current choice as it was.
        for (int row = 0; row < sets_->count(); ++row) {
            if (sets_->item(row)->data(Qt::UserRole).toString() == id) {
                sets_->setCurrentRow(row);
                return;
            }
        }
    }

private:
    QListWidget* sets_ = nullptr;
};

struct Speed {
    const char* letter;
    const char* text;
};
// The texts are marked for the "QObject" context because virtualSetMenu() translates them with
// QObject::tr; the two must stay the same.
constexpr Speed kSpeeds[] = {
    {"F", QT_TRANSLATE_NOOP("QObject", "F (빠르게, 1초)")},
    {"M", QT_TRANSLATE_NOOP("QObject", "M (보통, 2초)")},
    {"S", QT_TRANSLATE_NOOP("QObject", "S (느리게, 4초)")},
    {"C", QT_TRANSLATE_NOOP("QObject", "C (바로 바꾸기)")},
};

// A checkable entry that sends function with value for the input.
void addCall(QMenu* menu, const QString& text, bool checked, Engine& engine, const QString& input,
             const QString& function, const QString& value)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    // The strings are captured by value, so they outlive the builder's locals, but the engine is
    // captured by reference and must outlive the menu. With the menu as context object, the
    // connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [&engine, input, function, value] {
        callFunction(engine, function, input, value);
    });
}

} // namespace

InputForm* createVirtualSetForm(QWidget* parent)
{
    return new VirtualSetForm(parent);
}

QMenu* virtualSetMenu(QWidget* parent, Engine& engine, const InputItem& input)
{
    auto* menu = new QMenu(parent);
    const VirtualSetDef* set = virtualsets::find(input.virtualSet);
    if (!set)
        return menu;
    const QString key = input.key.toString(QUuid::WithoutBraces);
    const QString property = QStringLiteral("SetVirtualSetProperty");

    // Shots are numbered from 1 for the operator and for SelectIndex, while the list counts from
    // 0: entry 2 reads shots[1] and sends "2".
    for (int shot = 1; shot <= set->shots.size(); ++shot) {
        addCall(menu, QObject::tr("카메라 %1 - %2").arg(shot).arg(set->shots[shot - 1].name),
                input.virtualShot == shot, engine, key, QStringLiteral("SelectIndex"), QString::number(shot));
    }

    QMenu* speeds = menu->addMenu(QObject::tr("이동 속도"));
    for (const Speed& speed : kSpeeds) {
        const QString letter = QLatin1String(speed.letter);
        addCall(speeds, QObject::tr(speed.text), input.virtualSpeed == letter, engine, key, property,
                QStringLiteral("Speed,") + letter);
    }

    menu->addSeparator();
    QMenu* settings = menu->addMenu(QObject::tr("설정"));
    const QStringList dynamicLayers = set->dynamicLayers();
    for (const VirtualSetLayer& layer : set->layers) {
        QMenu* sub = settings->addMenu(layer.name);
        // A dynamic layer's position among the set's dynamic layers is its index in the input's
        // video layers. The range test below covers inputs with fewer video layers than that; such
        // a layer gets only the visibility entry.
        const int slot = layer.dynamic ? int(dynamicLayers.indexOf(layer.name)) : -1;
        const bool dynamic = slot >= 0 && slot < int(input.video.layers.size());
        // Visibility has two sources: the list of hidden names, compared without regard to case,
        // and for a dynamic layer with a slot the video layer's own flag, which replaces it.
        bool visible = !input.virtualHidden.contains(layer.name, Qt::CaseInsensitive);
        if (dynamic) {
            const VideoLayer& shown = input.video.layers[slot];
            visible = shown.visible;
            const QString prefix = QStringLiteral("Input,") + layer.name + QLatin1Char(',');
            addCall(sub, QObject::tr("없음"), shown.input.isNull(), engine, key, property,
                    prefix + QStringLiteral("None"));
            const QList<InputItem>& inputs = engine.state().inputs;
            for (int i = 0; i < inputs.size(); ++i) {
                // The set's own input is left out so that it cannot be chosen as its own source.
                // Numbers still follow the engine's list: if this input is the second of three,
                // the entries read 1 and 3.
                if (inputs[i].key == input.key)
                    continue;
                addCall(sub, QStringLiteral("%1 %2").arg(i + 1).arg(inputs[i].title), shown.input == inputs[i].key,
                        engine, key, property, prefix + inputs[i].key.toString(QUuid::WithoutBraces));
            }
            sub->addSeparator();
        }
        // The check mark shows the present state and the value is its opposite: a visible layer is
        // checked and sends "Visible,<layer>,False".
        addCall(sub, QObject::tr("보이기"), visible, engine, key, property,
                QStringLiteral("Visible,") + layer.name + QLatin1Char(',')
                    + (visible ? QStringLiteral("False") : QStringLiteral("True")));
    }
    return menu;
}

} // namespace tolv::ui
