#pragma once
// tolv::SharedStateDocument: the XML state document (api/state/statexml.h)
// that the callers asking for it close together share. Built once, it is
// handed out again while the engine's revisions stay, the engine reports no
// other change (a function run, playback, recording, outputs, the overlay
// status, a preset or the settings) and less than kFreshMs passed on the
// engine's clock since it was built (what moves with time alone, a
// recording's duration, moves on after that). So a crowd of readers that
// ask at once costs one build, and a caller always reads what it changed
// itself.
//
// The moving parts, the meters, make a new document only when a level the
// document shows changed, and then (as the play positions do) once the
// document is at least kMovingHold times its own build time old: a large
// document is built at most about once in that many of its build times for
// them, so that the readers of a production whose sound moves all the time
// cost a bounded part of the processor however many they are.
//
// The API servers ask with whenReady: a document that is fresh is handed
// to them at once; otherwise the GUI thread takes a snapshot of the state
// (api/state/statesnapshot.h: the switcher state's copy and the areas' own
// parts, which are small) and the document is written from it, and made
// into UTF-8, on the document thread, so that no document, however large
// its texts, holds the frame clock for its writing. The readers that ask
// while it is written wait for it together; one that asks after a change
// the snapshot did not see waits for the next. The document a reader gets
// (StateDocument) is a value of its moment that any thread may hold, write
// and query.
//
// One document serves every API server of an engine (of()): the HTTP and
// TCP readers of one moment hold one copy of it, in UTF-8 (bytes()), and
// the XMLTEXT queries of that moment read it once (queries()). A document
// built again for the same revisions that says what the one before said,
// while answers still hold that one, is the one before: its readers and
// the new ones share it.
//
// Threads: lives on the GUI thread with the engine; every member is called
// there (whenReady calls its function there too). A StateDocument is used
// on any thread.

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

namespace tolv {

class Engine;
class XPathDocument;
struct XPathTextResult;

// The document of one moment, in UTF-8, with its XPath reading made on the
// first query (on the thread that asks).
class StateDocument {
public:
    explicit StateDocument(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }
    ~StateDocument();
    StateDocument(const StateDocument&) = delete;
    StateDocument& operator=(const StateDocument&) = delete;

    const QByteArray& bytes() const { return bytes_; }
    // One query of the document, as XPathDocument::evaluate answers it.
    XPathTextResult evaluate(const QString& expression) const;

private:
    friend class SharedStateDocument;
    QByteArray bytes_;
    mutable QMutex mutex_;
    mutable std::shared_ptr<XPathDocument> queries_;
};

class SharedStateDocument : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kFreshMs = 100;
    static constexpr qint64 kMovingHold = 10;

    explicit SharedStateDocument(const Engine& engine, QObject* parent = nullptr);
    ~SharedStateDocument() override;

    // The engine's own, which its API servers share (made on first use, a
    // child of the engine).
    static SharedStateDocument& of(const Engine& engine);

    // Calls ready with the document of this moment (see above): at once when
    // the one held is fresh, else once it was written off the GUI thread.
    using Ready = std::function<void(std::shared_ptr<const StateDocument>)>;
    void whenReady(Ready ready);

    // The document of this moment, written on the GUI thread when the one
    // held is not fresh (for callers that read it there: scripts, tests).
    std::shared_ptr<const StateDocument> now();
    const QByteArray& bytes();
    // The document's text.
    QString text();
    // The document in UTF-8 as held now, without building one: null when
    // none is.
    QByteArray heldBytes() const { return current_ ? current_->bytes() : QByteArray(); }
    // How many times a document was built (tests).
    int builds() const { return builds_; }
    // How many times a reader waited for one written off the GUI thread
    // (tests, benchmarks).
    int buildsAway() const { return buildsAway_; }

private:
    struct Waiter {
        quint64 generation = 0; // the changes it has seen
        Ready ready;
    };
    bool fresh() const;
    void forget();
    void metersMoved();
    void playbackMoved();
    // The meter levels the document shows, in a fixed order.
    std::vector<float> meterLevels() const;
    // Takes the built document as the one of this moment.
    void take(std::shared_ptr<const StateDocument> document, quint64 generation, quint64 stateRevision,
              quint64 renderRevision, qint64 builtAt, qint64 buildMs, std::vector<float> meters);
    // Starts writing a document off the GUI thread for the waiters.
    void buildAway();
    void built(std::shared_ptr<const StateDocument> document, quint64 generation, quint64 stateRevision,
               quint64 renderRevision, qint64 startedAt, std::vector<float> meters);

    const Engine& engine_;
    bool built_ = false;
    quint64 stateRevision_ = 0;
    quint64 renderRevision_ = 0;
    qint64 builtAt_ = 0;
    qint64 buildMs_ = 0;
    bool moved_ = false; // a moving part changed since the build
    int builds_ = 0;
    int buildsAway_ = 0;
    // Every change the engine reported counts one (a waiter that came after
    // one waits for a document taken after it).
    quint64 generation_ = 0;
    std::shared_ptr<const StateDocument> current_;
    std::vector<float> meters_; // the levels at the build
    // The document built last (also after a change let it go), to hand out
    // again when the next build says the same.
    std::shared_ptr<const StateDocument> last_;
    std::vector<Waiter> waiting_;
    bool building_ = false;
};

} // namespace tolv
