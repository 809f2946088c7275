#include "ui/settings/shortcutpad.h"

#include "control/web/webcontroller.h"
#include "engine/engine.h"
#include "ui/kit/display.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

constexpr int kColumns = 5;

} // namespace

QString ShortcutPadDialog::keyLabel(const QString& key)
{
    if (key.contains(QLatin1Char('/')))
        return key;
    return QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

ShortcutPadDialog::ShortcutPadDialog(Engine& engine, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
{
    setWindowTitle(tr("단축키"));
    resize(640, 360);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    grid_ = new QWidget(scroll);
    grid_->setObjectName(QStringLiteral("padGrid"));
    layout_ = new QGridLayout(grid_);
    layout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(grid_);

    empty_ = new QLabel(tr("등록된 단축키가 없습니다. 편집을 눌러 설정 > 단축키에서 추가하세요."), this);
    empty_->setObjectName(QStringLiteral("emptyLabel"));
    empty_->setStyleSheet(QStringLiteral("color: #8d959e;"));

    auto* web = new QPushButton(tr("웹 컨트롤러"), this);
    web->setObjectName(QStringLiteral("webController"));
    web->setAutoDefault(false);
    web->setEnabled(engine_.settings().api.enabled);
    auto* edit = new QPushButton(tr("편집"), this);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(web);
    row->addStretch(1);
    row->addWidget(edit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(empty_);
    layout->addLayout(row);

    connect(web, &QPushButton::clicked, this, [this, web] {
        const Settings& settings = engine_.settings();
        openInBrowser(control::webControllerUrl(settings.api.bindAddress, settings.api.port), this, web->text());
    });
    connect(edit, &QPushButton::clicked, this, &ShortcutPadDialog::editRequested);
    connect(&engine_, &Engine::shortcutsChanged, this, &ShortcutPadDialog::rebuild);
    rebuild();
}

void ShortcutPadDialog::rebuild()
{
    // Later, not at once: a button's own click may change the shortcuts.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<Shortcut> shortcuts = engine_.shortcuts();
    empty_->setVisible(shortcuts.isEmpty());
    for (int i = 0; i < shortcuts.size(); ++i) {
        const Shortcut& shortcut = shortcuts.at(i);
        const QString label = keyLabel(shortcut.key);
        auto* button = new QPushButton(QStringLiteral("%1\n%2").arg(label, shortcut.function), grid_);
        button->setFixedSize(116, 56);
        button->setAutoDefault(false);
        button->setToolTip(
            QStringLiteral("%1: %2 %3 %4").arg(label, shortcut.function, shortcut.input, shortcut.value).trimmed());
        connect(button, &QPushButton::clicked, this, [this, shortcut] { engine_.runShortcutEntry(shortcut); });
        layout_->addWidget(button, i / kColumns, i % kColumns);
    }
}

} // namespace tolv::ui

#include "moc_shortcutpad.cpp"
