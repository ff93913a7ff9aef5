#pragma once
// Movie mode, a local object of the scene that plays movies: Enter puts the
// display into a true-colour mode, clears it to black and shuts the sound
// down; PlayMovie plays one file of the "mov" folder; Leave (or the
// destructor) starts the sound again and sets the game's 16-bit mode with a
// fresh probe of its pixel format.
#include <string>

class CMovieSession {
public:
    CMovieSession() = default;
    virtual ~CMovieSession();
    CMovieSession(const CMovieSession&) = delete;
    CMovieSession& operator=(const CMovieSession&) = delete;

    // Once; a second call while active does nothing.
    void Enter();
    // Plays "%smov\%s" (program folder, name) when the file can be opened;
    // returns when the movie is over.  A missing movie is skipped silently.
    void PlayMovie(const char* name);
    // Back to game mode (only when active).
    void Leave();

    // The scenes' calling order in one: a movie mode of its own for one
    // movie (Enter, PlayMovie, Leave).
    static void Play(const char* name);

    bool IsActive() const { return m_bActive; }
    const std::string& Name() const { return m_strName; }

    // Buffers of the flipping chain cleared on entering.
    static constexpr int CLEAR_PASSES = 3;

private:
    bool m_bActive = false;
    std::string m_strName;
};
