/*
 * Starts SDL's timer, SDL_image and SDL_ttf, recording which succeeded so that the destructor
 * quits just those, SDL last.
 */
#include "SdlSession.h"

#include "engine/Log.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstdio>

namespace engine {

SdlSession::SdlSession() {
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        logError("cannot start SDL: %s", SDL_GetError());
        return;
    }
    started_ = true;
    // IMG_Init returns the formats it has ready, so one of the two is enough.
    image_ = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0;
    text_ = TTF_Init() == 0;
    if (!text_) logError("text rendering is unavailable: %s", TTF_GetError());
}

SdlSession::~SdlSession() {
    if (text_) TTF_Quit();
    if (image_) IMG_Quit();
    if (started_) SDL_Quit();
}

} // namespace engine
