// A gun that fills a battle with bullets for measuring it crowded: a ring of 24 slow "z1" shots at every
// call, fired from well above the plane so that they live long enough to pile up.
#pragma once
#include "app/tables/datas/WeaponEntry.h"
#include "app/tables/datas/WeaponSet.h"

inline WeaponSet crowdRingGun() {
    WeaponEntry ring;
    ring.shootFrequence = 0;
    ring.time = 0;
    ring.bulletType.texture = "z1";
    ring.bulletType.initRate = ring.bulletType.rate = 2;
    ring.bulletQueue.shape = SHAPE_RING;
    ring.bulletQueue.quantity = 24;
    ring.bulletQueue.radius = 30;
    WeaponSet gun;
    gun.entries.push_back(ring);
    return gun;
}
