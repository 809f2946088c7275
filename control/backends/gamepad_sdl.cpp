/*
 * Reads game pads by polling SDL. Each poll refreshes the source, walks its device list to the
 * index-th entry that is a game pad and converts that pad's values into a PadState. One SdlPads
 * object serves the whole process and keeps controllers open between polls; pollFrom holds the
 * selection logic apart from SDL.
 */
#include "control/backends/gamepad_sdl.h"

#include "control/backends/devicebackends.h"

#include <SDL2/SDL.h>

#include <QtCore/QHash>

#include <algorithm>

namespace tolv::control::gamepad {

namespace {

class SdlPads final : public PadSource {
public:
    SdlPads()
    {
        // SDL reads these hints while it starts, so they have to be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        // A failed start is not tried again: ready_ stays false, the count stays 0 and polls find
        // no pad.
        if (!ready_) {
            qInfo("Game pads: SDL cannot start its game controllers: %s", SDL_GetError());
            return;
        }
        // Input is read by polling; nothing queues events nobody takes.
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
    }

    ~SdlPads() override
    {
        // Controllers are closed while the subsystem that owns them is still running.
        for (SDL_GameController* c : std::as_const(open_))
            SDL_GameControllerClose(c);
        if (ready_)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void update() override
    {
        if (!ready_)
            return;
        // Refreshed first, so that the attached check below sees pads unplugged since the last
        // poll.
        SDL_GameControllerUpdate();
        for (auto it = open_.begin(); it != open_.end();) {
            if (!SDL_GameControllerGetAttached(it.value())) {
                SDL_GameControllerClose(it.value());
                it = open_.erase(it);
            } else {
                ++it;
            }
        }
    }

    int count() override { return ready_ ? SDL_NumJoysticks() : 0; }

    bool isGamePad(int i) override { return ready_ && SDL_IsGameController(i); }

    StandardPad read(int i) override
    {
        StandardPad pad;
        SDL_GameController* controller = controllerAt(i);
        if (!controller)
            return pad;
        // Indexed by the button numbers of StandardPad::pressed, so the order here must follow
        // that enum. An entry left out would become 0, which is SDL's button A.
        static constexpr SDL_GameControllerButton kButtons[ButtonCount] = {
            SDL_CONTROLLER_BUTTON_DPAD_UP,      SDL_CONTROLLER_BUTTON_DPAD_DOWN,    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT,   SDL_CONTROLLER_BUTTON_START,        SDL_CONTROLLER_BUTTON_BACK,
            SDL_CONTROLLER_BUTTON_LEFTSTICK,    SDL_CONTROLLER_BUTTON_RIGHTSTICK,   SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_X,            SDL_CONTROLLER_BUTTON_Y,
        };
        for (int b = 0; b < ButtonCount; ++b)
            pad.pressed[size_t(b)] = SDL_GameControllerGetButton(controller, kButtons[b]) != 0;
        auto axis = [controller](SDL_GameControllerAxis a) {
            // SDL's axes run from -32768 to 32767: -32768 / 32767.0 falls just below -1, and the
            // clamp brings it back to -1.0.
            return std::clamp(SDL_GameControllerGetAxis(controller, a) / 32767.0, -1.0, 1.0);
        };
        // SDL's sticks are down-positive.
        pad.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
        pad.leftY = -axis(SDL_CONTROLLER_AXIS_LEFTY);
        pad.rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        pad.rightY = -axis(SDL_CONTROLLER_AXIS_RIGHTY);
        pad.leftTrigger = std::max(0.0, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        pad.rightTrigger = std::max(0.0, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        return pad;
    }

private:
    // Controllers stay open while attached, so a poll opens no device.
    SDL_GameController* controllerAt(int i)
    {
        // A device index shifts when another device goes, while the instance id stays with its
        // device, so open_ is keyed by the id.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0)
            return nullptr;
        if (SDL_GameController* c = open_.value(id))
            return c;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        // A failed open is not remembered; the next read tries again.
        if (c)
            open_.insert(id, c);
        return c;
    }

    bool ready_ = false;
    QHash<SDL_JoystickID, SDL_GameController*> open_;
};

} // namespace

// The index counts game pads only. With a plain joystick at 0 and pads at 1 and 2, index 1 reads
// controller 2. The state is cleared first, so a miss leaves nothing of the caller's old values.
bool pollFrom(PadSource& source, int index, PadState& state)
{
    state = PadState{};
    source.update();
    int seen = 0;
    const int n = source.count();
    for (int i = 0; i < n; ++i) {
        if (!source.isGamePad(i))
            continue;
        if (seen++ == index) {
            state = fromStandard(source.read(i));
            return true;
        }
    }
    return false;
}

bool poll(int index, PadState& state)
{
    // Started once per process, on the first poll.
    static SdlPads pads;
    return pollFrom(pads, index, state);
}

} // namespace tolv::control::gamepad
