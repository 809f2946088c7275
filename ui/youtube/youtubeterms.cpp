/*
 * Shows the YouTube policy links with a consent box, and gates YouTube use on the stored consent.
 * The record behind youtubeconsent is the single source of truth: a tick writes to it, its
 * notifier triggers refresh(), and refresh() sets the box and emits changed(). The panel keeps no
 * consent flag of its own, so accepted() asks the record each time. ensureYouTubeConsent wraps a
 * panel in a modal dialog, while termsPanels() hands panels out through an interface.
 */
#include "ui/youtube/youtubeterms.h"

#include "youtube/consent.h"
#include "youtube/termspanels.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// One link; the last space of its text becomes a no-break space so the
// last two words never break apart.
QString link(const QString& url, const QString& colour, const QString& text)
{
    // Escaping comes first; done after the replacement, it would turn the inserted &nbsp; into
    // visible text. Text without a space gives -1 and stays whole.
    QString shown = text.toHtmlEscaped();
    const qsizetype space = shown.lastIndexOf(QLatin1Char(' '));
    if (space > 0)
        shown.replace(space, 1, QStringLiteral("&nbsp;"));
    // The three-string arg() fills all places in one pass, so a percent sequence such as %20 in
    // the address is not taken for a place marker.
    return QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>").arg(url.toHtmlEscaped(), colour, shown);
}

} // namespace

YouTubeTermsPanel::YouTubeTermsPanel(QWidget* parent, bool dialogColours)
    : QWidget(parent)
    , links_(new QLabel(linksHtml(dialogColours), this))
    , box_(new QCheckBox(tr("YouTube 서비스 약관과 ZEVO 개인정보처리방침에 동의합니다"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    links_->setWordWrap(true);
    links_->setTextFormat(Qt::RichText);
    links_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening on, QLabel would open the link itself and not emit linkActivated,
    // leaving the handler below unused.
    links_->setOpenExternalLinks(false);
    connect(links_, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(links_);
    box_->setToolTip(tr("동의는 이 컴퓨터에 한 번 기록되고, 방침이 바뀌면 다시 묻습니다. 동의하기 전에는 YouTube에 "
                        "아무것도 요청하지 않습니다."));
    layout->addWidget(box_);

    // A toggle that already matches the record writes nothing, so accept() or withdraw() runs for
    // a real change alone.
    connect(box_, &QCheckBox::toggled, this, [](bool on) {
        if (on == youtubeconsent::accepted())
            return;
        if (on)
            youtubeconsent::accept();
        else
            youtubeconsent::withdraw();
    });
    // Having this as receiver ends the connection when the panel is destroyed, so a later record
    // change cannot call a dead panel.
    connect(youtubeconsent::notifier(), &youtubeconsent::Notifier::changed, this, &YouTubeTermsPanel::refresh);
    // Sets the box from the record at the start. The changed() emitted here comes before a creator
    // can connect, so creators must read the first state themselves.
    refresh();
}

QString YouTubeTermsPanel::linksHtml(bool dialogColours)
{
    const QString colour = dialogColours ? QStringLiteral("#7fb3ff") : QStringLiteral("#1f5aa3");
    return tr("ZEVO는 YouTube API 서비스를 씁니다. 쓰면 %1에 동의하는 것입니다. %2 · %3")
        .arg(link(youtubeconsent::termsUrl(), colour, tr("YouTube 서비스 약관")),
             link(youtubeconsent::googlePrivacyUrl(), colour, tr("Google 개인정보처리방침")),
             link(youtubeconsent::zevoPrivacyUrl(), colour, tr("ZEVO 개인정보처리방침 (YouTube)")));
}

void YouTubeTermsPanel::refresh()
{
    const bool on = youtubeconsent::accepted();
    if (box_->isChecked() != on) {
        // Blocks toggled while the box follows the record, so that syncing is not handled as a
        // tick by the operator.
        const QSignalBlocker blocker(box_);
        box_->setChecked(on);
    }
    emit changed(on);
}

bool YouTubeTermsPanel::accepted() const
{
    return youtubeconsent::accepted();
}

bool ensureYouTubeConsent(QWidget* parent)
{
    if (youtubeconsent::accepted())
        return true;
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("YouTubeTerms", "YouTube 약관 동의"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(
        QCoreApplication::translate("YouTubeTerms", "YouTube 기능(YouTube 입력, 댓글)을 처음 쓰기 전에 동의가 필요합니다."),
        &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* panel = new YouTubeTermsPanel(&dialog, true);
    layout->addWidget(panel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // The panel's first changed() fired in its constructor, before the connection below, so the
    // button's initial state is set by hand.
    ok->setEnabled(youtubeconsent::accepted());
    QObject::connect(panel, &YouTubeTermsPanel::changed, ok, &QPushButton::setEnabled);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(520, dialog.sizeHint().height());
    // Cancel answers false even after a tick, but the tick has already been written to the record
    // and stays there.
    return dialog.exec() == QDialog::Accepted && youtubeconsent::accepted();
}

youtubeconsent::TermsPanels& youtubeui::termsPanels()
{
    class Panels final : public youtubeconsent::TermsPanels {
    public:
        QWidget* create(QWidget* parent, bool dialogColours, std::function<void(bool accepted)> changed) override
        {
            auto* panel = new YouTubeTermsPanel(parent, dialogColours);
            // Connected after construction, so the callback hears later announcements but not the
            // initial state. An empty function is skipped.
            if (changed)
                QObject::connect(panel, &YouTubeTermsPanel::changed, panel, std::move(changed));
            return panel;
        }
    };
    static Panels panels;
    return panels;
}

} // namespace tolv::ui

#include "moc_youtubeterms.cpp"
