#include "ui/inputs/sourcepages.h"

#include "engine/model/inputitem.h"
#include "extras/extrasarea.h"
#include "extras/ndiinputs.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tolv::ui {

SourcePageBase::SourcePageBase(const QString& placeholder, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    source_ = new QLineEdit(this);
    source_->setObjectName(QStringLiteral("sourceField"));
    source_->setPlaceholderText(placeholder);
    column->addWidget(source_);
    column->addStretch();
    connect(source_, &QLineEdit::textChanged, this, &SourcePageBase::changed);
    connect(source_, &QLineEdit::returnPressed, this, &SourcePageBase::activated);
}

void SourcePageBase::selectSource(const QString& id)
{
    source_->setText(id);
}

QString SourcePageBase::sourceText() const
{
    return source_->text().trimmed();
}

OmtSourcePage::OmtSourcePage(QWidget* parent)
    : SourcePageBase(QStringLiteral("HOST (Name) / omt://host:port"), parent)
{
}

QString OmtSourcePage::addInputValue() const
{
    const QString text = sourceText();
    return extras::isOmtSource(text) ? QStringLiteral("OMT|") + text : QString();
}

NdiSourcePage::NdiSourcePage(QWidget* parent)
    : SourcePageBase(QStringLiteral("MACHINE (Source) / host:port"), parent)
{
}

QString NdiSourcePage::addInputValue() const
{
    const QString text = sourceText();
    InputItem scratch;
    return extras::ndiinputs::setSource(text, scratch) ? QStringLiteral("NDI|") + text : QString();
}

} // namespace tolv::ui

#include "moc_sourcepages.cpp"
