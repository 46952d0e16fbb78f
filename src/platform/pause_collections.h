#pragma once

// What the page collector is asked for in a pause of the grader's. The first
// collection of a pause frees what the last student's page dropped, the last
// one also empties the engine's caches. Only after the session was cleared
// (a new session, another opened) does that last one ask the engine for all
// it can give back: it frees most of what the old session held, but leaves
// the next press to rebuild far more, so an ordinary pause never does it.

namespace scoreharbour::platform {

enum class PageRelease {
    // A full collection only.
    Collection,
    // The collection and the caches the engine lets go of under pressure.
    Caches,
    // The collection and everything the engine lets go of when memory is critical.
    Everything,
};

class PauseCollections {
public:
    // Work in the page: the next pause starts its collections again.
    void note_activity() { asked_ = 0; }
    // The session was cleared: the next pause that reaches its last collection gives back everything.
    void note_session_cleared() { cleared_ = true; }
    // Whether this pause has a collection left to ask for.
    bool more() const { return asked_ < kPerPause; }
    // The next collection of this pause. Call only while more().
    PageRelease next();

private:
    // A third collection in one pause frees nothing more.
    static constexpr unsigned kPerPause = 2;
    unsigned asked_ = 0;
    bool cleared_ = false;
};

}  // namespace scoreharbour::platform
