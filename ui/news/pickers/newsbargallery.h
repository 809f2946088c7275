#pragma once
// tolv::ui::NewsBarGallery: the "템플릿" panel of the news bar editors. One
// button per built-in bar style (the bar attached in that style), one for
// the standard box ("기본 상자형") and, under "내 템플릿", one per user
// template of the looks store, each with a live thumbnail of the bar being
// edited. A click signals the look as a partial news bar object; the owner
// applies it and hands the new settings back (setBase), after which the
// button matching the bar is checked. A right click on a user template
// offers renaming and deleting; the gallery follows the store's changes.
//
// Threads: GUI thread only.

#include "engine/model/news/newsbarsettings.h"
#include "news/core/newslook.h"
#include "ui/news/pickers/newsbarlooks.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QToolButton;

namespace tolv::ui {

class NewsBarGallery : public QWidget {
    Q_OBJECT

public:
    NewsBarGallery(int columns, QSize iconSize, QWidget* parent = nullptr);

    // Keeps both, re-renders the thumbnails when their inputs changed and
    // checks the matching button.
    void setBase(const news::NewsBarSettings& settings, const news::Theme& theme);
    // The user template buttons anew from the store.
    void rebuildUser();
    void refreshIcons();
    void markCurrent();
    // The rename and delete menu of a user template, run modally.
    void userMenu(const QString& templateId, const QPoint& globalPos);

    // Keys: a style id, "box", or "user:" and a template id.
    QToolButton* button(const QString& key) const;
    // The checked button's key; empty when none is checked.
    QString checkedId() const;

signals:
    void designChosen(const QJsonObject& design);

private:
    void addBuiltin(QGridLayout* grid, const QString& key, const QString& text, const QString& toolTip,
                    const QJsonObject& design);

    int columns;
    QSize iconSize;
    QButtonGroup* group = nullptr;
    QHash<QString, QToolButton*> buttons;
    QWidget* userSection = nullptr;
    QGridLayout* userGrid = nullptr;
    QLabel* hintLabel = nullptr;
    news::NewsBarSettings baseSettings;
    news::Theme baseTheme;
    QString iconKey;
    bool hasBase = false;
    QList<newsbarlooks::UserTemplate> userTemplates;
};

} // namespace tolv::ui
