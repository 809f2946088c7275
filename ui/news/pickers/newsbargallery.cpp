/*
 * Shows a gallery of buttons for news bar looks: the built-in styles, a box shape and the
 * operator's stored templates. A click changes no settings here; it emits designChosen with a
 * small JSON design, and the owner reports the resulting bar back through setBase. Until the first
 * setBase there is nothing to render or mark, so refreshIcons and markCurrent return at once. One
 * map from key to button ties the parts together: building fills it, while thumbnails and the
 * check mark look buttons up in it. When the stored templates change, their buttons are rebuilt
 * before icons and mark are renewed.
 */
#include "ui/news/pickers/newsbargallery.h"

#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/barstyles.h"
#include "ui/news/pickers/newsbarpickers.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// Keeps template ids apart from style ids and the box key, which share one map, and lets
// rebuildUser pick out the buttons it must replace.
const QString kUserPrefix = QStringLiteral("user:");
const QString kBoxKey = QStringLiteral("box");

} // namespace

// columns must be at least 1, since cell positions are computed by dividing by it.
NewsBarGallery::NewsBarGallery(int columns, QSize iconSize, QWidget* parent)
    : QWidget(parent), columns(columns), iconSize(iconSize)
{
    setObjectName(QStringLiteral("newsBarGallery"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One exclusive group spans both grids, so checking a template unchecks a built-in although
    // their buttons have different parents.
    group = new QButtonGroup(this);
    group->setExclusive(true);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (const news::BarStyle style : news::barStyles()) {
        const QString id = news::barStyleId(style);
        addBuiltin(grid, id, news::barStyleName(style), news::barStyleHint(style),
                   QJsonObject{{QStringLiteral("template"), id}, {QStringLiteral("placement"), QStringLiteral("attached")}});
    }
    // This design names only a placement and no template, unlike the style entries above.
    addBuiltin(grid, kBoxKey, tr("기본 상자형"),
               tr("화면 안쪽 박스, 티커와 16 px 띄움 (템플릿 디자인은 티커 붙임 모양에 씁니다)"),
               QJsonObject{{QStringLiteral("placement"), QStringLiteral("bottom")}});

    userSection = new QWidget(this);
    auto* userLayout = new QVBoxLayout(userSection);
    userLayout->setContentsMargins(0, 8, 0, 0);
    auto* title = new QLabel(tr("내 템플릿"), userSection);
    title->setObjectName(QStringLiteral("newsBarUserTemplatesTitle"));
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    hintLabel = new QLabel(tr("[내 템플릿으로 저장]을 누르면 지금 모양(템플릿·색)이 여기에 더해집니다. "
                              "오른쪽 단추로 이름 바꾸기·삭제."),
                           userSection);
    hintLabel->setWordWrap(true);
    userGrid = new QGridLayout;
    userGrid->setSpacing(6);
    userLayout->addWidget(title);
    userLayout->addWidget(hintLabel);
    userLayout->addLayout(userGrid);

    layout->addLayout(grid);
    layout->addWidget(userSection);
    layout->addStretch();

    rebuildUser();
    connect(newsbarlooks::Notifier::instance(), &newsbarlooks::Notifier::changed, this, [this] {
        rebuildUser();
        // The key holds only the number of templates, so a rename or a swap could leave it equal
        // and the newly made buttons would stay without thumbnails.
        iconKey.clear();
        refreshIcons();
        markCurrent();
    });
}

void NewsBarGallery::addBuiltin(QGridLayout* grid, const QString& key, const QString& text, const QString& toolTip,
                                const QJsonObject& design)
{
    // The count before adding is the next free cell: with 4 columns the sixth button has n = 5 and
    // lands in row 1, column 1.
    const int n = grid->count();
    QToolButton* button = makeLookButton(this, iconSize, QStringLiteral("newsBarTemplate_") + key);
    button->setText(text);
    button->setToolTip(toolTip);
    group->addButton(button);
    buttons.insert(key, button);
    grid->addWidget(button, n / columns, n % columns);
    connect(button, &QToolButton::clicked, this, [this, design] { emit designChosen(design); });
}

// Replaces all template buttons. The new ones start unmarked and without thumbnails, so once a
// base is set the caller must follow with refreshIcons and markCurrent.
void NewsBarGallery::rebuildUser()
{
    for (auto it = buttons.begin(); it != buttons.end();) {
        if (it.key().startsWith(kUserPrefix)) {
            group->removeButton(it.value());
            it.value()->hide(); // its cell is taken by the new buttons before it goes
            // Deferred deletion keeps the button alive if this rebuild was reached from one of its
            // own signals, such as its context menu.
            it.value()->deleteLater();
            it = buttons.erase(it);
        } else {
            ++it;
        }
    }
    // This copy is what refreshIcons and markCurrent walk, so it stays in step with the buttons
    // made below.
    userTemplates = newsbarlooks::userTemplates();
    hintLabel->setVisible(userTemplates.isEmpty());
    for (int i = 0; i < userTemplates.size(); ++i) {
        const newsbarlooks::UserTemplate& t = userTemplates[i];
        QToolButton* button = makeLookButton(userSection, iconSize, QStringLiteral("newsBarUserTemplate_") + t.id);
        button->setText(t.name);
        const QString palette = news::barPaletteOf(t.design.colours);
        // The three-argument arg() substitutes in one pass, so a "%2" inside a template's name is
        // left as text.
        button->setToolTip(QStringLiteral("%1 · %2 · %3")
                               .arg(t.name, news::barStyleName(t.design.style),
                                    palette.isEmpty() ? tr("내 색") : news::barPaletteName(palette)));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        group->addButton(button);
        buttons.insert(kUserPrefix + t.id, button);
        // The index gives the cell here, not the grid's count, because the old buttons remain in
        // the layout until they are deleted.
        userGrid->addWidget(button, i / columns, i % columns);
        const QJsonObject design = news::barDesignToJson(t.design);
        connect(button, &QToolButton::clicked, this, [this, design] { emit designChosen(design); });
        // Copied because t refers into userTemplates, which the next rebuild replaces.
        const QString id = t.id;
        connect(button, &QToolButton::customContextMenuRequested, this,
                [this, button, id](const QPoint& pos) { userMenu(id, button->mapToGlobal(pos)); });
    }
}

void NewsBarGallery::refreshIcons()
{
    if (!hasBase)
        return;
    // Style and placement are fixed so that they cannot affect the key; each thumbnail below then
    // sets what it differs in. The box keeps the Classic style.
    news::NewsBarSettings reference = baseSettings;
    reference.style = news::BarStyle::Classic;
    reference.placement = news::HeadlinePlacement::Attached;
    // The bar's own style and placement stay out of the key: choosing
    // another style re-renders nothing.
    const QString key = newsBarThumbnailKey(reference, baseTheme) + QString::number(userTemplates.size());
    if (key == iconKey)
        return;
    iconKey = key;
    for (const news::BarStyle style : news::barStyles()) {
        if (QToolButton* b = buttons.value(news::barStyleId(style))) {
            news::NewsBarSettings styled = reference;
            styled.style = style;
            setNewsBarThumbnailLater(b, styled, baseTheme, iconSize);
        }
    }
    if (QToolButton* b = buttons.value(kBoxKey)) {
        news::NewsBarSettings box = reference;
        box.placement = news::HeadlinePlacement::Bottom;
        setNewsBarThumbnailLater(b, box, baseTheme, iconSize);
    }
    for (const newsbarlooks::UserTemplate& t : std::as_const(userTemplates)) {
        if (QToolButton* b = buttons.value(kUserPrefix + t.id)) {
            // Style, placement and colours come from the template, everything else from the
            // current bar.
            news::NewsBarSettings own = reference;
            own.style = t.design.style;
            own.placement = t.design.placement;
            own.colours = t.design.colours;
            setNewsBarThumbnailLater(b, own, baseTheme, iconSize);
        }
    }
}

void NewsBarGallery::markCurrent()
{
    if (!hasBase)
        return;
    QString key;
    // Templates are tried before built-ins, because a bar that matches a template also has a
    // placement that could select a built-in. The first match in list order wins.
    for (const newsbarlooks::UserTemplate& t : std::as_const(userTemplates)) {
        if (news::barUsesDesign(baseSettings, t.design)) {
            key = kUserPrefix + t.id;
            break;
        }
    }
    if (key.isEmpty()) {
        if (baseSettings.placement == news::HeadlinePlacement::Attached)
            key = news::barStyleId(baseSettings.style);
        else if (baseSettings.placement == news::HeadlinePlacement::Bottom)
            key = kBoxKey;
    }
    // setChecked does not emit clicked, so marking never sends a design out. With any other
    // placement and no matching template no button is found and the mark is cleared.
    if (QToolButton* b = buttons.value(key))
        b->setChecked(true);
    else
        uncheckAllButtons(group);
}

void NewsBarGallery::setBase(const news::NewsBarSettings& settings, const news::Theme& theme)
{
    baseSettings = settings;
    baseTheme = theme;
    hasBase = true;
    refreshIcons();
    markCurrent();
}

// Changes only the store; the buttons follow when the notifier reports the change.
void NewsBarGallery::userMenu(const QString& templateId, const QPoint& globalPos)
{
    QString name;
    for (const newsbarlooks::UserTemplate& t : newsbarlooks::userTemplates()) {
        if (t.id == templateId)
            name = t.name; // the last one when ids repeat
    }
    QMenu menu(this);
    QAction* rename = menu.addAction(tr("이름 바꾸기…"));
    QAction* remove = menu.addAction(tr("삭제"));
    QAction* chosen = menu.exec(globalPos);
    // A dismissed menu returns null, which matches neither action.
    if (chosen == rename) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, tr("내 템플릿 이름 바꾸기"), tr("이름"), QLineEdit::Normal, name, &ok);
        // Cancelling or entering only spaces keeps the old name; otherwise the text is passed on
        // as typed.
        if (ok && !text.trimmed().isEmpty())
            newsbarlooks::renameUserTemplate(templateId, text);
    } else if (chosen == remove) {
        const auto answer = QMessageBox::question(
            this, tr("내 템플릿 삭제"),
            tr("내 템플릿 \"%1\"을(를) 지울까요? 이 모양을 쓰는 뉴스 바와 프리셋은 그대로입니다.").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer == QMessageBox::Yes)
            newsbarlooks::removeUserTemplate(templateId);
    }
}

// Takes a style id, the box key or "user:" plus a template id, and returns null for an unknown
// key. A template's button is valid only until the next rebuild.
QToolButton* NewsBarGallery::button(const QString& key) const
{
    return buttons.value(key);
}

// Returns the map key, so a template's id comes with its "user:" prefix; empty when nothing is
// checked.
QString NewsBarGallery::checkedId() const
{
    for (auto it = buttons.constBegin(); it != buttons.constEnd(); ++it) {
        if (it.value()->isChecked())
            return it.key();
    }
    return {};
}

} // namespace tolv::ui

#include "moc_newsbargallery.cpp"
