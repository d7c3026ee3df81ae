/*
 * Passes the player's trigger contacts on to the site: each stay event reports a touch and the
 * exit reports him gone; without a site both do nothing.
 */
#include "game/building/SitePayZone.h"

#include "game/building/BuildController.h"

#include "engine/physics/Collider.h"

namespace Sylvark {

void SitePayZone::onTriggerStay(eng::Collider& other) {
    if (BuildController* site = Site.get(); site && other.compareTag("Player")) site->touchedByHero();
}

void SitePayZone::onTriggerExit(eng::Collider& other) {
    if (BuildController* site = Site.get(); site && other.compareTag("Player")) site->heroGone();
}

} // namespace Sylvark
