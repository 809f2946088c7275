#pragma once
// tolv::TitleTemplate: a parsed title template, shared read-only, and
// tolv::titles::findTemplate, the look-up of a template by reference.
//
// Stand-in until the titles area lands: the look-up knows one built-in
// template, "tolv.lowerthird.blue", a lower third that shows the text
// fields "Headline.Text" and "Description.Text" and a clock bound to the
// field "Clock.Text" (hidden with that field), without animations. Template
// files are not read.
//
// Threads: templates never change once made; findTemplate may be called
// from any thread.

#include "engine/model/titledata.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tolv {

struct TitleTemplateElement {
    enum class Kind { Rectangle, Text, Clock };
    Kind kind = Kind::Text;
    QRectF rect; // in canvas units
    QString field; // the bound field; empty = none
    QString text; // the element's own text (a clock: its time format)
    int clockRefreshMs = 0; // a clock's period; 0 for elements that do not tick
};

struct TitleTemplate {
    QString id;
    QString name;
    QString inputTitle; // the title of an input made from the template
    QString sourceFile; // the file it was read from; empty for built-ins
    QSize canvas{1920, 1080};
    QList<TitleTemplateElement> elements;

    // The fields of a new input made from the template: one Text field, with
    // empty text, per field an element is bound to, in element order.
    QList<TitleField> defaultFields() const;
    // The lengths of the in- and out-animations in ms (none so far).
    qint32 inDurationMs() const { return 0; }
    qint32 outDurationMs() const { return 0; }
};

namespace titles {

// The template for a built-in id (trimmed, any case) or a template file
// path; null with "Title template not found: %1" in *error (when given) for
// any other reference. The template lives for the whole run.
const TitleTemplate* findTemplate(const QString& reference, QString* error);

} // namespace titles
} // namespace tolv
