/*
 * Logs an icon id outside its table and supplies the empty name.
 */
#include "configofgame.h"

#include "engine/Log.h"
#include <cstdio>

const char* reportIconMiss(const char* table, int id, int size) {
    engine::logError("%s: no frame for id %d (ids run 1..%d)", table, id, size);
    return "";
}
