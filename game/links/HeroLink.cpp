/*
 * Defines the one hero handle shared by everything that includes the header.
 */
#include "game/links/HeroLink.h"

namespace Sylvark {

eng::Handle<HeroLink> HeroLink::current;

} // namespace Sylvark
