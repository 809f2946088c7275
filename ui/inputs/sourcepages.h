#pragma once
// tolv::ui::OmtSourcePage and NdiSourcePage: the pages of the network
// source form and of the input settings that choose an OMT or an NDI
// source. Least forms for now (see the README's stand-ins): a source field
// and no discovered list. The value is "OMT|" or "NDI|" and the trimmed
// field text when AddInput of that kind takes the text as a source ("HOST
// (Name)" or omt://host:port; "MACHINE (Source)" or host:port), else empty.
//
// Threads: GUI thread only.

#include <QString>
#include <QWidget>

class QLineEdit;

namespace tolv::ui {

// What both pages share: the field, its signals and selectSource.
class SourcePageBase : public QWidget {
    Q_OBJECT

public:
    // Writes id into the source field (no list rows to match yet).
    void selectSource(const QString& id);

signals:
    void changed();
    void activated();

protected:
    SourcePageBase(const QString& placeholder, QWidget* parent);
    QString sourceText() const;

private:
    QLineEdit* source_ = nullptr;
};

class OmtSourcePage : public SourcePageBase {
    Q_OBJECT

public:
    explicit OmtSourcePage(QWidget* parent);
    QString addInputValue() const;
};

class NdiSourcePage : public SourcePageBase {
    Q_OBJECT

public:
    explicit NdiSourcePage(QWidget* parent);
    QString addInputValue() const;
};

} // namespace tolv::ui
