/*
 * Empties the SDL queue and turns left-button mouse events and the back key into director input,
 * with positions converted from window to design coordinates. mouseDown_ outlives the call, so a
 * press in one pump and its moves and release in later ones form a single touch. The result tells
 * the caller whether quitting was requested.
 */
#include "WindowEvents.h"

#include "engine/Director.h"
#include "engine/KeyCode.h"
#include "engine/Renderer.h"
#include <SDL.h>

namespace engine {

bool WindowEvents::pump(Director& director, const Renderer& renderer) {
    SDL_Event ev;
    bool quit = false;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            // Only noted, so that events queued behind it are still delivered.
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                director.queueInput(
                    {InputKind::TouchBegan, 0, renderer.windowToDesign(ev.button.x, ev.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering without a button is not a touch.
            if (mouseDown_)
                director.queueInput(
                    {InputKind::TouchMoved, 0, renderer.windowToDesign(ev.motion.x, ev.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not seen is dropped, so TouchEnded does not arrive without
            // a TouchBegan.
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                director.queueInput(
                    {InputKind::TouchEnded, 0, renderer.windowToDesign(ev.button.x, ev.button.y)});
            }
            break;
        // SDL repeats this event while a key is held, so several KeyPressed may come before one
        // KeyReleased.
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The desktop's Escape is the phone's back key.
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                director.queueInput({ev.type == SDL_KEYUP ? InputKind::KeyReleased : InputKind::KeyPressed,
                                     int(KeyCode::Back),
                                     {}});
            break;
        default:
            break;
        }
    }
    return quit;
}

} // namespace engine
