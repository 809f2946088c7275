#pragma once
// tolv::SharedStateDocument: the XML state document (api/statexml.h) that
// the callers asking for it close together share. Built once, it is handed
// out again while the engine's revisions stay, the engine reports no other
// change (a function run, playback, recording, outputs, the overlay status,
// a preset or the settings) and less than kFreshMs passed on the engine's
// clock since it was built (what moves with time alone, a recording's
// duration, moves on after that). So a crowd of readers that ask at once
// costs one build, and a caller always reads what it changed itself.
//
// The moving parts, the meters, make a new document only when a level the
// document shows changed, and then (as the play positions do) once the
// document is at least kMovingHold times its own build time old: a large
// document is built at most about once in that many of its build times for
// them, so that the readers of a production whose sound moves all the time
// cost the GUI thread a bounded part of its time however many they are.
//
// One document serves every API server of an engine (of()): the HTTP and
// TCP readers of one moment hold one copy of it, in UTF-8 (bytes()), and
// the XMLTEXT queries of that moment read it once (queries()). A document
// built again for the same revisions that says what the one before said,
// while answers still hold that one, is the one before: its readers and
// the new ones share it.
//
// Threads: lives on the GUI thread with the engine; every member is called
// there.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <vector>

namespace tolv {

class Engine;
class XPathDocument;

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

    // The document, and the same in UTF-8.
    const QString& text();
    const QByteArray& bytes();
    // The document in UTF-8 as held now, without building one: null when
    // none is.
    const QByteArray& heldBytes() const { return bytes_; }
    // The XPath queries over the document of this moment, read once for all
    // that ask while it stays.
    std::shared_ptr<XPathDocument> queries();
    // How many times a document was built (tests).
    int builds() const { return builds_; }

private:
    bool fresh() const;
    void forget();
    void metersMoved();
    void playbackMoved();
    // The meter levels the document shows, in a fixed order.
    std::vector<float> meterLevels() const;

    const Engine& engine_;
    bool built_ = false;
    quint64 stateRevision_ = 0;
    quint64 renderRevision_ = 0;
    qint64 builtAt_ = 0;
    qint64 buildMs_ = 0;
    bool moved_ = false; // a moving part changed since the build
    int builds_ = 0;
    QString text_;
    QByteArray bytes_;
    std::shared_ptr<XPathDocument> queries_;
    std::vector<float> meters_; // the levels at the build
    // The document built last (also after a change let it go), to hand out
    // again when the next build says the same.
    QString lastText_;
    QByteArray lastBytes_;
};

} // namespace tolv
