#pragma once
// The AI service catalogue's constant tables: every service the system can
// reach (how, and what it publishes), and the 23 rows the operator chooses a
// service for, by purpose. The AI settings read and write one entry per row;
// the AI library (ai/catalogue.h) answers the lookups the windows ask.
// Threads: each table is built once, under a thread-safe one-time
// initialisation, and is read-only afterwards; any thread may read it.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv::ai {

enum class Service : int {
    Local = 0,
    Anthropic = 1,
    OpenAi = 2,
    Gemini = 3,
    Higgsfield = 4,
    Runway = 5,
    Luma = 6,
    Bfl = 7,
    Stability = 8,
    ElevenLabs = 9,
    Suno = 10,
    Rtzr = 11,
    Deepgram = 12,
};

// Which model-list answer format a service speaks.
enum class ModelsApi : int { None = 0, Anthropic = 1, OpenAi = 2, Gemini = 3, Deepgram = 4 };

// The purposes, in display order.
enum class Section : int { Text = 0, Video = 1, Image = 2, Music = 3, Speech = 4 };

// The purpose a row's model list is filtered for. Image and Video are in the
// other order than in Section: the two are not interchangeable.
enum class ModelFilter : int { None = 0, Text = 1, Image = 2, Video = 3, Speech = 4 };

struct ServiceInfo {
    Service service = Service::Local;
    QString id;        // null for the local service
    QString name;      // display name, not translated
    QString baseUrl;   // "https://host", no path; empty for Local and Suno
    ModelsApi modelsApi = ModelsApi::None;
    QString modelsPath; // null when the service publishes no model list
    QString checkPath;  // null when it offers no key check
    int okStatus = 0;   // a status a key check counts as success besides 2xx
    bool formLogin = false; // the check posts a client id and secret as a form
};

struct Row {
    QString id;      // "<section>/<provider>", also its settings keys
    Section section = Section::Text;
    const char* name = nullptr; // source text, translated by rowName
    Service service = Service::Local;
    ModelFilter filter = ModelFilter::None;
    QStringList models; // suggested model ids, in order
    QString docs;       // documentation link, or null
    const char* note = nullptr; // source text, or null
};

// The 13 services in enumeration order.
const QList<ServiceInfo>& services();
// The 23 rows in catalogue order (display order within a section; decides
// which row of a service owns its key).
const QList<Row>& rows();

} // namespace tolv::ai
