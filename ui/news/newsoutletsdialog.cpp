/*
 * Edits news outlets in one form beside a list that merges the library's entries with the
 * production's. formId_ ties the two together: it names the outlet the form edits and is empty for
 * a new one. Picking a row sets it and refreshForm loads the fields; save reads them back through
 * formOutlet, writes the library first and then calls the engine function that fits. refreshing_
 * is set while the list is rebuilt and while save or a removal calls the engine, so that signals
 * raised meanwhile neither reload the form nor rebuild the list again.
 */
#include "ui/news/newsoutletsdialog.h"

#include "engine/engine.h"
#include "news/core/library/outlets.h"
#include "news/core/newsarea.h"
#include "news/core/newssettings.h"
#include "ui/kit/callfunction.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/newsui.h"
#include "ui/news/quotecardsui.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

// A QPointer turns null when its dialog is deleted, so the open after a close sees null and builds
// a new dialog instead of using a dead pointer.
QPointer<NewsOutletsDialog>& shownDialog()
{
    static QPointer<NewsOutletsDialog> dialog;
    return dialog;
}

QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in one of
    // the line edits would then click a button.
    button->setAutoDefault(false);
    return button;
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #6b7480;"));
    return label;
}

} // namespace

// engine and parent count only when a dialog is built; while one exists, a further call just
// brings it to the front.
NewsOutletsDialog* NewsOutletsDialog::open(Engine& engine, QWidget* parent)
{
    QPointer<NewsOutletsDialog>& dialog = shownDialog();
    if (!dialog) {
        dialog = new NewsOutletsDialog(engine, quotecardsui::outletLibrary(), parent);
        // Closing must delete the dialog and not merely hide it, since the deletion is what
        // empties the QPointer.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// Widgets come first, then the connections, then the first fill: choosing row 0 at the end loads
// the form only because the list's handler is already connected.
NewsOutletsDialog::NewsOutletsDialog(Engine& engine, news::OutletLibrary* library, QWidget* parent)
    : QDialog(parent), engine_(engine), library_(library)
{
    setObjectName(QStringLiteral("newsOutletsDialog"));
    setWindowTitle(tr("언론사 목록"));
    setModal(false);
    resize(760, 460);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("newsOutletList"));
    list_->setMinimumWidth(240);
    left->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = plainButton(tr("새 언론사"), this);
    QPushButton* remove = plainButton(tr("삭제"), this);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    left->addLayout(buttons);
    left->addWidget(note(tr("● = 이 프리셋에 있는 언론사 (로고도 프리셋에 들어갑니다)"), this));
    layout->addLayout(left);

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    form->setRowStretch(6, 1);
    const auto label = [this, form](const QString& text, int row, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        form->addWidget(new QLabel(text, this), row, 0, align);
    };
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("newsOutletName"));
    // The field stops typing at 16 characters, the short name at 8; save still puts the trimmed
    // texts through validateOutlet.
    name_->setMaxLength(16);
    name_->setPlaceholderText(tr("예: ") + tr("한빛일보") + tr(" (16자까지)"));
    label(tr("이름"), 0);
    form->addWidget(name_, 0, 1);
    short_ = new QLineEdit(this);
    short_->setObjectName(QStringLiteral("newsOutletShort"));
    short_->setMaxLength(8);
    short_->setPlaceholderText(tr("좁은 자리용 (8자까지, 선택)"));
    label(tr("짧은 이름"), 1);
    form->addWidget(short_, 1, 1);

    logoBox_ = new QLabel(this);
    logoBox_->setObjectName(QStringLiteral("newsOutletLogo"));
    logoBox_->setFixedSize(96, 96);
    logoBox_->setAlignment(Qt::AlignCenter);
    logoBox_->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #30363d;"));
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logoBox_);
    auto* logoButtons = new QVBoxLayout;
    QPushButton* pickLogo = plainButton(tr("로고 그림..."), this);
    QPushButton* clearLogo = plainButton(tr("로고 지우기"), this);
    logoButtons->addWidget(pickLogo);
    logoButtons->addWidget(clearLogo);
    logoButtons->addWidget(
        note(tr("사용 권리가 있는 로고 파일을 직접 넣으세요. ZEVO는 로고를 인터넷에서 가져오지 않습니다 (상표)."), this));
    logoRow->addLayout(logoButtons, 1);
    label(tr("로고"), 2, Qt::AlignRight | Qt::AlignTop);
    form->addLayout(logoRow, 2, 1);

    shape_ = new QComboBox(this);
    shape_->setObjectName(QStringLiteral("newsOutletShape"));
    // formOutlet and setField go by the item data, so the shown text can be translated freely.
    // refreshForm goes by position: circle must stay at index 0 and plain at 1.
    shape_->addItem(tr("작은 원 안에"), QStringLiteral("circle"));
    shape_->addItem(tr("그대로"), QStringLiteral("plain"));
    label(tr("로고 모양"), 3);
    form->addWidget(shape_, 3, 1);
    inProduction_ = new QCheckBox(tr("이 프리셋에서 사용"), this);
    inProduction_->setChecked(true);
    form->addWidget(inProduction_, 4, 1);
    auto* saveRow = new QHBoxLayout;
    QPushButton* saveButton = plainButton(tr("저장"), this);
    saveButton->setObjectName(QStringLiteral("newsOutletSave"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("newsOutletStatus"));
    status_->setWordWrap(true);
    saveRow->addWidget(saveButton);
    saveRow->addWidget(status_, 1);
    form->addLayout(saveRow, 5, 1);
    layout->addLayout(form, 1);

    connect(add, &QPushButton::clicked, this, &NewsOutletsDialog::newOutlet);
    connect(remove, &QPushButton::clicked, this, [this] { removeSelected(true); });
    connect(pickLogo, &QPushButton::clicked, this, &NewsOutletsDialog::chooseLogo);
    // This empties the form's logo only; the library and the production keep theirs until save.
    connect(clearLogo, &QPushButton::clicked, this, [this] { setLogo(QByteArray()); });
    connect(saveButton, &QPushButton::clicked, this, &NewsOutletsDialog::save);
    // The item is null when the current row is dropped, as newOutlet does, and that must not touch
    // formId_. A rebuild also changes the current row, which is no choice by the operator.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item || refreshing_)
            return;
        formId_ = item->data(Qt::UserRole).toString();
        refreshForm();
    });

    // Runs before the first refreshList, so that the list shows the library as the sync leaves it.
    if (library_)
        quotecardsui::syncOutletLibrary(engine_, *library_);
    if (news::NewsArea* area = news::newsAreaOf(engine_)) {
        // Only the list follows a news change. The form is left alone, so text typed but not yet
        // saved survives.
        connect(area, &news::NewsArea::newsChanged, this, [this] {
            if (!refreshing_)
                refreshList();
        });
    }
    refreshList();
    if (list_->count() == 0)
        newOutlet();
    else
        list_->setCurrentRow(0);
}

void NewsOutletsDialog::newOutlet()
{
    formId_.clear();
    list_->clearSelection();
    // Clearing the selection alone would keep the current item, and a click on that same row would
    // then raise no currentItemChanged and load nothing.
    list_->setCurrentItem(nullptr);
    refreshForm();
    name_->setFocus();
}

// Library entries go in first and the production adds only ids not yet there, so an outlet held by
// both appears once, with the library's name and logo. Library A, B and production B, C give A, B,
// C.
void NewsOutletsDialog::refreshList()
{
    refreshing_ = true;
    const news::ProductionNews& production = newsui::production(engine_);
    QList<news::Outlet> outlets = library_ ? library_->outlets : QList<news::Outlet>();
    for (const news::Outlet& outlet : production.outlets) {
        if (std::none_of(outlets.cbegin(), outlets.cend(),
                         [&outlet](const news::Outlet& known) { return known.id == outlet.id; }))
            outlets.append(outlet);
    }
    QCollator collator;
    // Names compare by the locale's rules. The sort is stable, so outlets of equal name keep the
    // library's before the production's.
    std::stable_sort(outlets.begin(), outlets.end(), [&collator](const news::Outlet& a, const news::Outlet& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    list_->clear();
    for (const news::Outlet& outlet : outlets) {
        QString text = (production.outlet(outlet.id) ? QStringLiteral("● ") : QStringLiteral("    ")) + outlet.name;
        if (!outlet.shortName.isEmpty())
            text += QStringLiteral("  (%1)").arg(outlet.shortName);
        auto* item = new QListWidgetItem(text, list_);
        item->setData(Qt::UserRole, outlet.id);
        QPixmap logo;
        // Logo bytes that do not decode leave the row without an icon; the outlet is still listed.
        if (!outlet.logo.isEmpty() && logo.loadFromData(outlet.logo))
            item->setIcon(QIcon(logo));
        // Gives the edited outlet its current row back after the clear. refreshing_ is still set,
        // so the form is not reloaded over the operator's edits.
        if (!formId_.isEmpty() && outlet.id == formId_)
            list_->setCurrentItem(item);
    }
    refreshing_ = false;
}

// The production's copy is preferred, then the library's. An empty or unknown id leaves a default
// Outlet, which fills the form for a new entry.
void NewsOutletsDialog::refreshForm()
{
    const news::ProductionNews& production = newsui::production(engine_);
    news::Outlet outlet;
    if (const news::Outlet* inProduction = formId_.isEmpty() ? nullptr : production.outlet(formId_))
        outlet = *inProduction;
    else if (const news::Outlet* inLibrary = formId_.isEmpty() || !library_ ? nullptr : library_->find(formId_))
        outlet = *inLibrary;
    name_->setText(outlet.name);
    short_->setText(outlet.shortName);
    shape_->setCurrentIndex(outlet.shape == news::OutletShape::Plain ? 1 : 0);
    setLogo(outlet.logo);
    // A new outlet starts ticked; a known one shows whether the production holds it now.
    inProduction_->setChecked(formId_.isEmpty() || production.outlet(formId_));
    status_->clear();
}

// logo_ keeps the normalised bytes that formOutlet hands on, and the picture is made from those
// same bytes, so the operator sees what will be stored.
void NewsOutletsDialog::setLogo(const QByteArray& bytes)
{
    logo_ = bytes.isEmpty() ? QByteArray() : news::normalizeLogo(bytes);
    QPixmap picture;
    if (!logo_.isEmpty() && picture.loadFromData(logo_)) {
        logoBox_->setText(QString());
        // 88 in the 96 px box leaves 4 px on each side; a 200 x 100 logo becomes 88 x 44.
        logoBox_->setPixmap(picture.scaled(88, 88, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        logoBox_->setPixmap(QPixmap());
        logoBox_->setText(tr("로고 없음"));
    }
}

void NewsOutletsDialog::setInProduction(bool in)
{
    inProduction_->setChecked(in);
}

// The id stays empty for a new outlet; save supplies one.
news::Outlet NewsOutletsDialog::formOutlet() const
{
    news::Outlet outlet;
    outlet.id = formId_;
    outlet.name = name_->text().trimmed();
    outlet.shortName = short_->text().trimmed();
    outlet.shape = shape_->currentData().toString() == QLatin1String("plain") ? news::OutletShape::Plain
                                                                               : news::OutletShape::Circle;
    outlet.logo = logo_;
    return outlet;
}

// formId_ is set first because refreshList uses it to pick the current row. That pick does not
// load the form, hence the explicit refreshForm.
void NewsOutletsDialog::selectOutlet(const QString& id)
{
    formId_ = id;
    refreshList();
    refreshForm();
}

void NewsOutletsDialog::setField(const QString& key, const QString& value)
{
    if (key == QLatin1String("shape"))
        shape_->setCurrentIndex(std::max(0, shape_->findData(value)));
    else if (key == QLatin1String("short"))
        short_->setText(value);
    else
        name_->setText(value);
}

// The order is validation, library file, production. When the file cannot be written the function
// returns before any engine call, so the production is unchanged.
bool NewsOutletsDialog::save()
{
    news::Outlet outlet = formOutlet();
    if (outlet.id.isEmpty())
        outlet.id = news::newOutletId();
    if (!news::validateOutlet(outlet).isEmpty()) {
        status_->setText(outlet.name.isEmpty() ? tr("이름을 적어 주세요.")
                                               : tr("저장하지 못했습니다: 글자 수를 확인해 주세요."));
        return false;
    }
    if (library_) {
        library_->upsert(outlet);
        QString error;
        if (!library_->save(&error)) {
            status_->setText(tr("언론사 목록 파일을 쓸 수 없습니다: %1").arg(error));
            return false;
        }
    }
    // Read before the call because it picks the function: ticked and present is OutletUpdate,
    // ticked and absent OutletAdd, unticked and present OutletRemove.
    const bool inProduction = newsui::production(engine_).outlet(outlet.id) != nullptr;
    FunctionResult result;
    // Unticked and absent makes no engine call at all, and that has to count as success.
    result.ok = true;
    refreshing_ = true;
    if (inProduction_->isChecked())
        result = callFunction(engine_, inProduction ? QStringLiteral("OutletUpdate") : QStringLiteral("OutletAdd"),
                              QString(), compactJson(news::outletToJson(outlet, true)));
    else if (inProduction)
        result = callFunction(engine_, QStringLiteral("OutletRemove"), QString(), outlet.id);
    refreshing_ = false;
    if (!result.ok) {
        status_->setText(result.message);
        return false;
    }
    // Set before the rebuild so that a new outlet's row becomes current and the next save updates
    // it instead of making another.
    formId_ = outlet.id;
    refreshList();
    status_->setText(tr("저장했습니다."));
    return true;
}

bool NewsOutletsDialog::removeSelected(bool ask)
{
    // A new outlet that was never saved has nothing to remove.
    if (formId_.isEmpty())
        return false;
    if (ask
        && QMessageBox::question(this, windowTitle(),
                                 tr("이 언론사를 목록과 이 프리셋에서 지울까요? 이 언론사를 쓰던 카드는 이름만 글자로 남습니다."),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    const QString id = formId_;
    QString saveError;
    bool saved = true;
    if (library_) {
        library_->remove(id);
        saved = library_->save(&saveError);
    }
    if (newsui::production(engine_).outlet(id)) {
        refreshing_ = true;
        callFunction(engine_, QStringLiteral("OutletRemove"), QString(), id);
        refreshing_ = false;
    }
    // With formId_ empty the rebuild makes no row current, so setCurrentRow(0) below is a real
    // change and its handler loads the first outlet.
    formId_.clear();
    refreshList();
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
    } else {
        // No row is left whose handler could load the form, so it is blanked here.
        list_->clearSelection();
        refreshForm();
        name_->setFocus();
    }
    // The list no longer shows the outlet, but the file still holds it: say
    // so, after the rebuild that clears the status line.
    if (!saved)
        status_->setText(tr("언론사 목록 파일을 쓸 수 없습니다: %1").arg(saveError));
    return true;
}

void NewsOutletsDialog::chooseLogo()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("로고 그림"), QString(), tr("그림 (*.png *.jpg *.jpeg *.svg)"));
    if (path.isEmpty())
        return;
    // An unreadable file gives empty bytes; returning before setLogo keeps the logo the form
    // already had.
    const QByteArray bytes = news::normalizeLogoFile(path);
    if (bytes.isEmpty()) {
        status_->setText(tr("그림을 읽을 수 없습니다."));
        return;
    }
    setLogo(bytes);
}

} // namespace tolv::ui

#include "moc_newsoutletsdialog.cpp"
