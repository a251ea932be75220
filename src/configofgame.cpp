#include "configofgame.h"

#include <cstdio>

const char* reportIconMiss(const char* table, int id, int size) {
    std::fprintf(stderr, "%s: no frame for id %d (ids run 1..%d)\n", table, id, size);
    return "";
}
