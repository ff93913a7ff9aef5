#pragma once
// The base of every scene: a full-screen picture of its own, the leaving
// sequence (capture, fade, request the next scene), the present of each
// frame and the translation of input events into player commands.
//
// Scenes and their picture live in the stack arena g_BlockMemory: deleting
// the scene returns the object, its picture and every file the scene read
// after it at once.
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/CObjChild.h"
#include "display/SSurfaceDesc.h"

struct SInputEvent;

constexpr int SCENE_WIDTH = 640;
constexpr int SCENE_HEIGHT = 480;

// Joystick repeat counters of the first and second joystick player: raised
// every logic step, reset when a stick move becomes a command.
extern int16_t g_nJoyRepeat[2];

class CProcess : public CObjChild {
    DECLARE_RTCLASS(CProcess)

public:
    CProcess();
    ~CProcess() override = default;

    virtual bool Init() { return true; }
    // Debug overlay (when switched on), then the text queue.
    virtual void Draw(int mode);
    // Raises the joystick repeat counters (they stop at their limit).
    virtual void Act();
    virtual bool Exit() { return true; }

    // Asks the game object for the next scene; true whatever it answered.
    static bool ChangeProcess(SClassRecord* record);
    // Copies the canvas into target (null: the scene's picture), running
    // the scene's Draw into it first when asked.  False when the canvas
    // does not lock.
    bool CaptureScene(bool drawFirst, SSurfaceDesc* target = nullptr);
    // Shows the picture at falling (rising) brightness, stepMs per level.
    int FadeOut(int stepMs, int from, int to);
    int FadeIn(int stepMs, int from, int to);
    // The base Draw followed by the flip.
    static void Present();

    // The oldest queued event (empty when none), translated when asked.
    static void GetInputCommand(SInputEvent& out, bool translate, bool enterIsConfirm);
    static SInputEvent TranslateInput(SInputEvent event, bool enterIsConfirm);

    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
    static void operator delete(void* p) noexcept;

    SSurfaceDesc m_Image;
    // The format of the picture's pixels (1 = 565): a mode change converts
    // it only when the screen's format differs.
    uint8_t m_bImage565 = 1;

private:
    // One fade step at a level: picture, darkened, presented.
    void ShowLevel(int level);
};
